// The main menu's printer prompts.
#include "editor/print/print_prompts.h"

#include <string>

#include "editor/help_pages.h"
#include "editor/key_code.h"
#include "editor/line_editor.h"
#include "editor/name_prompt.h"
#include "editor/print/print_text.h"
#include "editor/screen_text.h"

namespace editor {

// Only the F branch keeps a name, and a cancelled name prompt returns before print_file_name
// changes. PrintText later tells printer from file by comparing the string with
// kPrinterDestination.
void PrintPrompt(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 20, 23, "      [P]rinter or [F]ile: _      ", MenuColours(ed.settings));
  const int key = ReadKeyCode(s);
  std::string destination;
  if (key == 'P' || key == 'p') {
    destination = kPrinterDestination;
  } else if (key == 'F' || key == 'f') {
    std::string name;
    if (!NamePrompt(s, ed, "File Name: ", 15, ed.print_file_name, name)) return;
    ed.print_file_name = name;
    destination = name;
  }
  // A key other than P or F leaves this empty, so nothing is printed and the print screen never
  // appears.
  if (destination.empty()) return;
  PrintText(s, ed, destination);
  // A picture switched to graphics, which cleared the hidden help pages.
  DrawHelpPages(s, ed.settings);
}

void DefinePrinter(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 20, 18, "Enable Line Drawing Characters on Printer? ", MenuColours(ed.settings));
  PrintAt(s, 20, 61, ed.settings.line_drawing, ReversedMenuColours(ed.settings));
  // An empty setting becomes one blank, so the field being edited has a character to hold.
  std::string field = ed.settings.line_drawing.empty() ? std::string(" ") : ed.settings.line_drawing;
  const int menu_bg = ed.settings.menu_bg;
  // Esc keeps the old setting. After any other exit, y or Y gives "Y", and a blank or another
  // letter gives "N".
  if (EditField(s, ed, field, 61, ColourPair{menu_bg, menu_bg}) != exit_code::kEsc) {
    ed.settings.line_drawing = ToUpper(TrimRight(field)) == "Y" ? "Y" : "N";
  }
  surface::SetColors(s, 0, 0);
  surface::ClearScreen(s);
}

}  // namespace editor
