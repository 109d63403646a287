// The quick-command table: what each key runs, in either case, and that no
// other key runs anything.
#include <gtest/gtest.h>

#include <string>

#include "paint/core/command_table.h"
#include "paint/core/help_screen.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/desktop_clipboard.h"
#include "paint/files/clipboard_and_move.h"
#include "paint/files/screen_files.h"
#include "paint/fill/fill_command.h"
#include "paint/graph/graph_menus.h"
#include "paint/present/dos_shell.h"
#include "paint/present/run_macro.h"
#include "paint/present/slide_show.h"
#include "paint/print/screen_dump.h"
#include "paint/quick_commands.h"
#include "paint/quit_sequence.h"
#include "paint/tools/circles_and_arcs.h"
#include "paint/tools/colour_screen.h"
#include "paint/tools/lines_and_boxes.h"
#include "paint/tools/text_tool.h"

namespace paint_test {
namespace {

using namespace paint;

// The command each key must reach, as the help screen names them.
struct KeyCommand {
  char key;
  CommandAction command;
};

constexpr KeyCommand kKeyCommands[] = {
    {'D', OnCore<SelectDraw>},
    {'E', OnCore<SelectErase>},
    {'M', OnCore<SelectMove>},
    {'H', OnCore<HelpScreen>},
    {'K', ChangeColor},
    {'C', CircleTool},
    {'B', BoxTool},
    {'T', TextTool},
    {'L', LoadScreen},
    {'S', SaveScreen},
    {'P', PrintMenu},
    {'W', MovePartOfScreen},
    {'I', LoadScreenFile},
    {'Q', SaveScreenFile},
    {'A', Clipboard},
    {'Z', FillCommand},
    {'R', PenWidth},
    {'O', EllipseTool},
    {'U', ArcTool},
    {'G', GraphEntryMenu},
    {'J', DosShell},
    {'\\', LineTool},
    {'X', QuitSequence},
    {'F', ReverseVideo},
    {'N', BlankTheScreen},
    {'V', EraseStatusLine},
    {':', OnCore<GoTo>},
    {';', OnCore<GoTo>},
    {'~', RunMacroCommand},
    {'Y', SlideShow},
};

// The row a typed key reaches, as the command loop looks it up.
const QuickCommand* RowOfTypedKey(char typed) {
  const surface::KeyString upper = UpperKey(surface::KeyString(1, typed));
  return FindQuickCommand(QuickCommands(), upper[0]);
}

TEST(QuickCommands, EachKeyReachesItsCommandInEitherCase) {
  for (const KeyCommand& k : kKeyCommands) {
    SCOPED_TRACE(std::string("key ") + k.key);
    const std::string typed_forms =
        k.key >= 'A' && k.key <= 'Z' ? std::string{k.key, static_cast<char>(k.key + 32)} : std::string{k.key};
    for (const char typed : typed_forms) {
      const QuickCommand* row = RowOfTypedKey(typed);
      ASSERT_NE(row, nullptr) << "typed " << typed;
      EXPECT_EQ(row->run, k.command) << "typed " << typed << " runs the row \"" << row->name << "\"";
    }
  }
}

TEST(QuickCommands, NoOtherKeyRunsACommandAndNoRowIsShadowed) {
  for (int c = 1; c < 256; ++c) {
    const char typed = static_cast<char>(c);
    const char upper = UpperKey(surface::KeyString(1, typed))[0];
    bool listed = false;
    for (const KeyCommand& k : kKeyCommands) listed |= k.key == upper;
    EXPECT_EQ(RowOfTypedKey(typed) != nullptr, listed) << "key " << c;
  }
  // A second row of the same key would never be reached.
  for (const QuickCommand& row : QuickCommands()) {
    const QuickCommand* found = row.scan == kCharacterKey
                                    ? FindQuickCommand(QuickCommands(), row.key)
                                    : FindExtendedCommand(QuickCommands(), surface::ExtendedKey(row.scan));
    EXPECT_EQ(found, &row) << row.name;
  }
}

TEST(QuickCommands, OnlyTheDesktopClipboardsChordsAreExtendedCommands) {
  for (int scan = 0; scan < 256; ++scan) {
    const QuickCommand* row = FindExtendedCommand(QuickCommands(), surface::ExtendedKey(scan));
    const CommandAction want = scan == surface::scan::kDesktopCopy    ? CopyToDesktop
                               : scan == surface::scan::kDesktopPaste ? PasteFromDesktop
                                                                      : nullptr;
    EXPECT_EQ(row ? row->run : nullptr, want) << "scan " << scan;
  }
}

}  // namespace
}  // namespace paint_test
