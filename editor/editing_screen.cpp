// The full-screen editing view: the window of rows 1 to R - 1 over the buffer,
// the status line at row R, and what each exit of the line editor does.
#include "editor/editing_screen.h"

#include <algorithm>
#include <string>

#include "editor/desktop_text.h"
#include "editor/help_pages.h"
#include "editor/key_code.h"
#include "editor/line_editor.h"
#include "editor/line_operations.h"
#include "editor/screen_text.h"
#include "editor/text_files.h"
#include "editor/undo_redo.h"
#include "media/number_text.h"
#include "surface/desktop_clipboard.h"

namespace editor {

namespace {

// The last line PgDn may reach.
constexpr int kLastPageDownLine = 1575;

struct View {
  int rows;  // R: the status line's row
  int fg;    // blank cells of the window: text foreground on background 0
  int window_bottom() const { return rows - 1; }
};

void BlankRow(surface::Surface& s, const View& v, int row) { surface::ScrollWindow(s, row, 1, row, 80, 0, v.fg); }

// The line's text up to its last non-blank, in its colour pair; `full` paints all 80 cells.
void DrawBufferLine(surface::Surface& s, const EditorState& ed, int row, int line, bool full) {
  if (line < 1 || line > kBufferLines) return;
  const std::string& text = ed.buffer.text[static_cast<size_t>(line)];
  PrintAt(s, row, 1, full ? text : TrimRight(text), ed.buffer.colours[static_cast<size_t>(line)]);
}

// Redraws window rows `from_row` down with the cursor row showing the current line.
void RedrawWindow(surface::Surface& s, const EditorState& ed, const View& v, int from_row, bool full) {
  for (int row = from_row; row <= v.window_bottom(); ++row) {
    BlankRow(s, v, row);
    DrawBufferLine(s, ed, row, ed.current_line + row - ed.cursor_row, full);
  }
}

// The last 12 characters of the name, in capitals.
std::string StatusFileName(const std::string& name) {
  const std::string shown = ToUpper(name);
  if (shown.size() > 12) return shown.substr(shown.size() - 12);
  return PadTo(shown, 12);
}

void DrawStatusLine(surface::Surface& s, const EditorState& ed, const View& v) {
  PrintAt(s, v.rows, 2,
          " Line #:      Column #:      File Name: " + StatusFileName(ed.file_name) + " [Esc] Exit  [Alt-H] Help ",
          ReversedMenuColours(ed.settings));
}

void OpenScreen(surface::Surface& s, EditorState& ed, View& v, bool at_cursor) {
  v.rows = ed.settings.screen_rows;
  v.fg = ed.settings.text_fg;
  surface::SetTextGrid(s, 80, v.rows);
  DrawHelpPages(s, ed.settings);
  surface::SetColors(s, ed.settings.text_fg, ed.settings.text_bg);
  surface::ScrollWindow(s, 1, 1, v.window_bottom(), 80, 1 - v.rows, v.fg);
  DrawStatusLine(s, ed, v);
  const int line = at_cursor ? std::clamp(ed.current_line, 1, kLastCursorLine) : 1;
  // The cursor keeps its row unless the window would then start before line 1 or end past the buffer.
  const int row = at_cursor ? std::clamp(ed.cursor_row, 1, v.window_bottom()) : 1;
  const int top = std::clamp(line - row + 1, 1, kBufferLines - v.window_bottom() + 1);
  for (int r = 1; r <= v.window_bottom(); ++r) DrawBufferLine(s, ed, r, top + r - 1, false);
  ed.current_line = line;
  ed.cursor_row = line - top + 1;
  ed.cursor_col = at_cursor ? std::clamp(ed.cursor_col, 1, kLineWidth) : 1;
}

void MoveDown(surface::Surface& s, EditorState& ed, const View& v) {
  if (ed.current_line >= kLastCursorLine) return;
  ++ed.current_line;
  if (ed.cursor_row == v.window_bottom()) {
    surface::ScrollWindow(s, 1, 1, v.window_bottom(), 80, 1, v.fg);
    DrawBufferLine(s, ed, ed.cursor_row, ed.current_line, false);
  } else {
    ++ed.cursor_row;
  }
}

void MoveUp(surface::Surface& s, EditorState& ed, const View& v) {
  if (ed.current_line <= 1) return;
  --ed.current_line;
  if (ed.cursor_row == 1) {
    surface::ScrollWindow(s, 1, 1, v.window_bottom(), 80, -1, v.fg);
    DrawBufferLine(s, ed, 1, ed.current_line, false);
  } else {
    --ed.cursor_row;
  }
}

void PageUp(surface::Surface& s, EditorState& ed, const View& v) {
  const int target = ed.current_line - v.window_bottom();
  if (target < v.window_bottom()) {
    ed.current_line = 1;
    ed.cursor_row = 1;
  } else {
    ed.current_line = target;
  }
  RedrawWindow(s, ed, v, 1, false);
}

void PageDown(surface::Surface& s, EditorState& ed, const View& v) {
  const int target = ed.current_line + v.window_bottom();
  if (target > kLastPageDownLine) return;
  ed.current_line = target;
  RedrawWindow(s, ed, v, 1, false);
}

TextPlace CursorPlace(const EditorState& ed) { return {ed.current_line, ed.cursor_col}; }

// Enter: down one line, and in insert mode (with room) split the line left.
void EnterKey(surface::Surface& s, EditorState& ed, const View& v) {
  const int left = ed.current_line;
  const TextPlace split_at = CursorPlace(ed);
  MoveDown(s, ed, v);
  if (ed.current_line != left && ed.settings.insert_mode && ed.line_count < 1599) {
    const TextSnapshot before = TakeSnapshot(ed);
    SplitLine(ed, left, ed.cursor_col);
    RecordLinesChange(ed, before, split_at, {ed.current_line, 1});
    surface::ScrollWindow(s, ed.cursor_row, 1, v.window_bottom(), 80, -1, v.fg);
    if (ed.cursor_row > 1) {
      BlankRow(s, v, ed.cursor_row - 1);
      DrawBufferLine(s, ed, ed.cursor_row - 1, left, false);
    }
    DrawBufferLine(s, ed, ed.cursor_row, ed.current_line, false);
  }
  ed.cursor_col = 1;
}

void DeleteLineKey(surface::Surface& s, EditorState& ed, const View& v) {
  const TextSnapshot before = TakeSnapshot(ed);
  DeleteBufferLine(ed, ed.current_line);
  RecordLinesChange(ed, before, CursorPlace(ed), CursorPlace(ed));
  surface::ScrollWindow(s, ed.cursor_row, 1, v.window_bottom(), 80, 1, v.fg);
  DrawBufferLine(s, ed, v.window_bottom(), ed.current_line + v.window_bottom() - ed.cursor_row, false);
}

// The window's top line, with the cursor kept on its line while it stays in
// view (else on the nearest row), moved `lines` down (negative: up), as far as
// the first line and as the text's last line at the top.
void ScrollView(surface::Surface& s, EditorState& ed, const View& v, int lines) {
  const int top = ed.current_line - ed.cursor_row + 1;
  const int last_top = std::clamp(ed.line_count, 1, kLastCursorLine - v.window_bottom() + 1);
  const int new_top = std::clamp(top + lines, 1, std::max(top, last_top));
  if (new_top == top) return;
  ed.cursor_row = std::clamp(ed.current_line - new_top + 1, 1, v.window_bottom());
  ed.current_line = new_top + ed.cursor_row - 1;
  RedrawWindow(s, ed, v, 1, false);
}

// A press of the left button in the window moves the cursor to that cell, on
// a line of the text (the last one below it); the wheel scrolls three lines a
// notch.
void MouseAction(surface::Surface& s, EditorState& ed, const View& v, const surface::MouseEvent& e) {
  if (e.kind == surface::MouseEvent::Kind::Wheel) {
    ScrollView(s, ed, v, 3 * e.notches);
    return;
  }
  const int row = e.y / (v.rows == 43 ? 8 : 14) + 1;
  if (row > v.window_bottom()) return;
  const int top = ed.current_line - ed.cursor_row + 1;
  const int line = std::min(top + row - 1, std::max(ed.line_count, 1));
  // A line above the window cannot be: the top line is in the text or the cursor's.
  ed.cursor_row = std::max(1, line - top + 1);
  ed.current_line = top + ed.cursor_row - 1;
  ed.cursor_col = std::clamp(e.x / 8 + 1, 1, kLineWidth);
}

void CopyMarkedKey(surface::Surface& s, EditorState& ed, const View& v) {
  const TextSnapshot before = TakeSnapshot(ed);
  CopyMarkedLines(ed, ed.current_line);
  RecordLinesChange(ed, before, CursorPlace(ed), CursorPlace(ed));
  RedrawWindow(s, ed, v, ed.cursor_row, true);
}

// Ctrl+Z and Ctrl+R: the cursor goes to the place of the step, on the row it
// has when that line is in the window, else on the same row as now (or
// higher, near the top of the text), and the window is drawn anew.
void HistoryKey(surface::Surface& s, EditorState& ed, const View& v, bool undo) {
  TextPlace place;
  if (!(undo ? UndoStep(ed, place) : RedoStep(ed, place))) {
    Beep(s);
    return;
  }
  const int line = std::clamp(place.line, 1, kLastCursorLine);
  const int top = ed.current_line - ed.cursor_row + 1;
  if (line >= top && line <= top + v.window_bottom() - 1) {
    ed.cursor_row = line - top + 1;
  } else {
    ed.cursor_row = std::min(ed.cursor_row, line);
  }
  ed.current_line = line;
  ed.cursor_col = std::clamp(place.col, 1, kLineWidth);
  RedrawWindow(s, ed, v, 1, false);
  DrawStatusLine(s, ed, v);
  ShowTextForm(s, ed);
}

// A message over the status line for a moment, then the status line again.
void SayForAMoment(surface::Surface& s, const EditorState& ed, const View& v, const std::string& message) {
  PrintAt(s, v.rows, 2, PadTo(" " + message, 78), ReversedMenuColours(ed.settings));
  surface::Pause(s, 1.5);
  DrawStatusLine(s, ed, v);
}

// Ctrl+Shift+C: the marked lines (or all) to the desktop's clipboard.
void CopyToDesktop(surface::Surface& s, const EditorState& ed, const View& v) {
  if (!surface::HasDesktopClipboard(s)) return;
  const bool put = surface::PutTextOnDesktopClipboard(s, TextForDesktop(ed));
  SayForAMoment(s, ed, v, put ? "Text copied to the desktop clipboard." : "The desktop clipboard cannot be used.");
}

// Ctrl+Shift+V: the desktop clipboard's text typed at the cursor.
void PasteFromDesktop(surface::Surface& s, EditorState& ed, const View& v) {
  if (!surface::HasDesktopClipboard(s)) return;
  std::string text;
  const surface::DesktopTake took = surface::TakeTextFromDesktopClipboard(s, text);
  if (took == surface::DesktopTake::TimedOut) return SayForAMoment(s, ed, v, "The desktop clipboard did not answer.");
  if (took != surface::DesktopTake::Taken) return SayForAMoment(s, ed, v, "No text on the desktop clipboard.");
  const TextSnapshot before = TakeSnapshot(ed);
  const TextPlace from = CursorPlace(ed);
  const int replaced = TypeDesktopText(ed, text, v.window_bottom());
  // The whole paste is one step of the undo history.
  RecordLinesChange(ed, before, from, CursorPlace(ed));
  RedrawWindow(s, ed, v, 1, false);
  if (replaced > 0) {
    SayForAMoment(s, ed, v,
                  std::to_string(replaced) + (replaced == 1 ? " character" : " characters") +
                      " the character set lacks came in as ?.");
  }
}

}  // namespace

void EditingScreen(surface::Surface& s, EditorState& ed, bool at_cursor) {
  View v{};
  OpenScreen(s, ed, v, at_cursor);
  for (;;) {
    PrintAt(s, v.rows, 10, media::SignedNumberText(ed.current_line), ReversedMenuColours(ed.settings));
    const size_t index = static_cast<size_t>(ed.current_line);
    // Edited in the buffer itself, so that a recovery copy holds what is being typed.
    std::string& text = ed.buffer.text[index];
    LineField field;
    field.row = ed.cursor_row;
    field.start_col = 1;
    field.colours = ed.buffer.colours[index];
    field.indicator_row = v.rows;
    field.indicator_colours = ReversedMenuColours(ed.settings);
    field.line_number = ed.current_line;
    surface::MouseEvent mouse;
    field.mouse = &mouse;
    int offset = ed.cursor_col - 1;
    const int code = LineEditor(s, ed, text, offset, field);
    ed.cursor_col = offset + 1;
    ed.line_count = std::max(ed.line_count, ed.last_typed_line);

    switch (code) {
      case exit_code::kEnter: EnterKey(s, ed, v); break;
      case exit_code::kDown: MoveDown(s, ed, v); break;
      case exit_code::kUp: MoveUp(s, ed, v); break;
      case exit_code::kPgUp: PageUp(s, ed, v); break;
      case exit_code::kPgDn: PageDown(s, ed, v); break;
      case exit_code::kDeleteLine: DeleteLineKey(s, ed, v); break;
      case exit_code::kMarkLine: ToggleMark(ed, ed.current_line); break;
      case exit_code::kCopyMarked: CopyMarkedKey(s, ed, v); break;
      case exit_code::kUnmarkAll:
        UnmarkAll(ed);
        RedrawWindow(s, ed, v, 1, false);
        break;
      case exit_code::kToggleRows:
        ed.settings.screen_rows = ed.settings.screen_rows == 25 ? 43 : 25;
        OpenScreen(s, ed, v, false);
        break;
      case exit_code::kMouse: MouseAction(s, ed, v, mouse); break;
      case exit_code::kUndo: HistoryKey(s, ed, v, true); break;
      case exit_code::kRedo: HistoryKey(s, ed, v, false); break;
      case exit_code::kDesktopCopy: CopyToDesktop(s, ed, v); break;
      case exit_code::kDesktopPaste: PasteFromDesktop(s, ed, v); break;
      case exit_code::kEsc: surface::ClearScreen(s); return;
      default: break;
    }
    surface::MoveCursor(s, ed.cursor_row, ed.cursor_col);
  }
}

}  // namespace editor
