// The one-line editor: the editing screen runs it on each buffer line, and every
// prompt runs it on a field of its own width (field mode).
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace editor {

// Why the line editor returned.
namespace exit_code {
constexpr int kEnter = 0;
constexpr int kDown = 1;
constexpr int kUp = 2;
constexpr int kPgUp = 3;
constexpr int kPgDn = 4;
constexpr int kDeleteLine = 5;
constexpr int kMarkLine = 6;
constexpr int kCopyMarked = 7;
constexpr int kUnmarkAll = 8;
constexpr int kEsc = 9;
constexpr int kToggleRows = 10;
// Ctrl+Z and Ctrl+R, which end the edit only in the editing screen.
constexpr int kUndo = 11;
constexpr int kRedo = 12;
// Ctrl+Shift+C and Ctrl+Shift+V in a window, which end the edit only in the
// editing screen.
constexpr int kDesktopCopy = 13;
constexpr int kDesktopPaste = 14;
constexpr int kMouse = 15;  // a mouse event the caller acts on
}  // namespace exit_code

// What one key did to the edited string.
struct LineKeyResult {
  enum class Effect { Moved, Entered, Removed, ShowHelp, ShowChart, Beep, Exit };
  Effect effect = Effect::Moved;
  int exit_code = -1;            // for Exit
  bool blank_last_cell = false;  // insert pushed the text off the last column
  bool blank_tail = false;       // cells after the text need blanking (Ctrl-Q y, Tab in insert mode)
};

// Applies one key to `text` (whose width never changes) with the cursor at
// `offset`. `delete_prefix` is the Ctrl-Q state; `insert_mode` may be toggled.
LineKeyResult ApplyLineKey(std::string& text, int& offset, bool& delete_prefix, bool& insert_mode, int key);

// Where and how the edited string is shown.
struct LineField {
  int row = 1;        // screen row of the string
  int start_col = 1;  // screen column of offset 0
  ColourPair colours;
  int indicator_row = 25;  // row of the column indicator (column 26)
  ColourPair indicator_colours;
  // The editing screen's line: entering a character makes it the last typed
  // line, edits become steps of the undo history, and Ctrl+Z and Ctrl+R end
  // the edit. 0 in field mode, where nothing is recorded and both beep.
  int line_number = 0;
  // Where the editing screen takes a press of the left button or a turn of
  // the wheel, which end the edit with kMouse; null: the mouse does nothing.
  surface::MouseEvent* mouse = nullptr;
};

// Edits `text` until a key ends the edit; returns the exit code. `offset` is
// kept, so the caller can carry the column from line to line.
int LineEditor(surface::Surface& s, EditorState& ed, std::string& text, int& offset, const LineField& field);

}  // namespace editor
