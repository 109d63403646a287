// The main menu and the small actions it handles itself: the load prompt and
// the colour screens.
#include "editor/main_menu.h"

#include <string>
#include <string_view>

#include "editor/colour_screen.h"
#include "editor/dos_command.h"
#include "editor/editing_screen.h"
#include "editor/help_pages.h"
#include "editor/key_code.h"
#include "editor/name_prompt.h"
#include "editor/print/print_prompts.h"
#include "editor/quit_prompt.h"
#include "editor/screen_text.h"
#include "editor/text_files.h"
#include "editor/undo_redo.h"
#include "media/number_text.h"
#include "surface/cp437.h"

namespace editor {

namespace {

constexpr int kFirstItemRow = 9;
constexpr int kLastItemRow = 18;
constexpr int kItemCol = 31;

const char* const kItems[] = {
    " [E]dit file      ", " [P]rint file     ", " [S]ave file      ", " [L]oad file      ", " [A]ppend file    ",
    " [M]enu colors    ", " [T]ext colors    ", " [D]efine printer ", " [O]/S command    ", " [Q]uit program   ",
};
constexpr char kItemKeys[] = "EPSLAMTDOQ";

void DrawItem(surface::Surface& s, const EditorSettings& st, int row, bool highlighted) {
  PrintAt(s, row, kItemCol, kItems[row - kFirstItemRow], highlighted ? ReversedMenuColours(st) : MenuColours(st));
}

// Columns for the name in the "Edit File:" box, up to its right border.
constexpr size_t kBoxNameWidth = 28;

// The current name as the box shows it: in capitals, and when it is too long,
// the mark and as much of its end as fits. The name itself keeps its case,
// so that of two names differing only in case the one typed is used.
std::string BoxFileName(const std::string& name) {
  const std::string shown = ToUpper(name);
  if (shown.size() <= kBoxNameWidth) return shown;
  return kHiddenHeadMark + shown.substr(shown.size() - (kBoxNameWidth - 1));
}

void DrawMenu(surface::Surface& s, EditorState& ed) {
  surface::SetTextGrid(s, 80, 25);
  DrawHelpPages(s, ed.settings);
  ed.file_name = TrimRight(ed.file_name);
  surface::SetColors(s, 0, 0);
  surface::ClearScreen(s);
  const EditorSettings& st = ed.settings;
  PrintAt(s, 24, 29, media::SignedNumberText(ed.line_count) + " Total Text Lines ", ReversedMenuColours(st));
  PrintAt(s, 20, 24, " Strike [Alt-H] for Help Screen ", ReversedMenuColours(st));
  const std::string rule(40, '\xCD');
  PrintAt(s, 4, 19, "\xC9" + rule + "\xBB", MenuColours(st));
  PrintAt(s, 5, 19, surface::Utf8ToCp437("║ Edit File:                             ║"), MenuColours(st));
  PrintAt(s, 6, 19, "\xC8" + rule + "\xBC", MenuColours(st));
  PrintAt(s, 5, 32, BoxFileName(ed.file_name), MenuColours(st));
  for (int row = kFirstItemRow; row <= kLastItemRow; ++row) DrawItem(s, st, row, false);
}

void LoadPrompt(surface::Surface& s, EditorState& ed) {
  std::string name;
  if (!NamePrompt(s, ed, "File Name: ", 15, ed.file_name, name)) return;
  const std::string previous_name = ed.file_name;
  ed.file_name = name;
  if (!name.empty() && !LoadFile(s, ed)) ed.file_name = previous_name;
}

// Every line takes the new text colours, which also removes all marks.
void TextColoursAction(surface::Surface& s, EditorState& ed) {
  ColourScreen(s, "      Edit Foreground and Background Colors for Editing Screen       ", ed.settings.text_fg,
               ed.settings.text_bg);
  for (ColourPair& c : ed.buffer.colours) c = TextColours(ed.settings);
}

// Runs the action of a menu letter; `by_enter` tells Enter on the row from the letter itself.
void RunItem(surface::Surface& s, EditorState& ed, char item, bool by_enter) {
  switch (item) {
    case 'E': EditingScreen(s, ed); break;
    case 'P': PrintPrompt(s, ed); break;
    case 'S': SaveFile(s, ed); break;
    case 'L': {
      // Undo gives back the text a load replaced, with its name and what counted as saved.
      const TextSnapshot before = TakeSnapshot(ed, true);
      LoadPrompt(s, ed);
      RecordFileChange(ed, before);
      break;
    }
    case 'A': {
      const TextSnapshot before = TakeSnapshot(ed);
      AppendFile(s, ed);
      RecordFileChange(ed, before);
      break;
    }
    case 'M':
      ColourScreen(s,
                   by_enter ? "Edit Foreground and Background Colors for Screen and your Menu Title:"
                            : "  Edit Foreground and Background Colors for Screen and  Menu Title   ",
                   ed.settings.menu_fg, ed.settings.menu_bg);
      break;
    case 'T': TextColoursAction(s, ed); break;
    case 'D': DefinePrinter(s, ed); break;
    case 'O': DosCommand(s, ed); break;
    case 'Q': QuitPrompt(s, ed); break;
    default: break;
  }
}

// The item letter a key chooses, or 0.
char ItemOfKey(int key) {
  if (key < 'A' || key > 'z') return 0;
  const char upper = static_cast<char>(key >= 'a' ? key - 32 : key);
  for (const char c : kItemKeys)
    if (c != 0 && c == upper) return c;
  return 0;
}

}  // namespace

void MainMenu(surface::Surface& s, EditorState& ed) {
  for (;;) {
    DrawMenu(s, ed);
    int row = kFirstItemRow;
    for (bool acted = false; !acted;) {
      DrawItem(s, ed.settings, row, true);
      surface::MoveCursor(s, surface::kOmitted, surface::kOmitted, 0);
      surface::MouseEvent mouse;
      const int key = ReadKeyOrMouse(s, mouse);
      acted = true;
      if (key == kKeyMouse) {
        // Letting the left button go on an entry chooses it, as its letter would.
        const int at_row = mouse.y / 14 + 1, at_col = mouse.x / 8 + 1;
        const bool on_entry = at_row >= kFirstItemRow && at_row <= kLastItemRow && at_col >= kItemCol &&
                              at_col < kItemCol + static_cast<int>(std::string_view(kItems[0]).size());
        acted = on_entry && mouse.kind == surface::MouseEvent::Kind::Release;
        if (acted) RunItem(s, ed, kItemKeys[at_row - kFirstItemRow], false);
      } else if (const char item = ItemOfKey(key); item != 0) {
        RunItem(s, ed, item, false);
      } else if (key == kKeyEnter) {
        RunItem(s, ed, kItemKeys[row - kFirstItemRow], true);
      } else if (key == kKeyEsc) {
        QuitPrompt(s, ed);
      } else if (key == ExtendedCode(scan::kAltH)) {
        ShowHelp(s);
      } else if (key == ExtendedCode(scan::kAltA)) {
        ShowChart(s);
      } else if (key == kKeyTab || key == ExtendedCode(surface::scan::kDown)) {
        DrawItem(s, ed.settings, row, false);
        row = row == kLastItemRow ? kFirstItemRow : row + 1;
        acted = false;
      } else if (key == ExtendedCode(surface::scan::kShiftTab) || key == ExtendedCode(surface::scan::kUp)) {
        DrawItem(s, ed.settings, row, false);
        row = row == kFirstItemRow ? kLastItemRow : row - 1;
        acted = false;
      } else {
        acted = false;
      }
    }
  }
}

}  // namespace editor
