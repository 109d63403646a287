// Operations of the editing screen on whole buffer lines. They change only the
// buffer and the line count; the editing screen redraws afterwards.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Splits line `left` at 1-based column `col` into `left` and `left` + 1, moving
// the lines below down by one.
void SplitLine(EditorState& ed, int left, int col);

// Removes line `line`; the lines below move up.
void DeleteBufferLine(EditorState& ed, int line);

// Alt-M: swaps the line's colour pair between the text colours and the marked ones.
void ToggleMark(EditorState& ed, int line);

// Alt-C: copies the marked lines to `line`. In insert mode (with room) the copies
// are inserted; otherwise they overwrite. Nothing is written past line 1600:
// copies that do not fit are dropped, and inserting never pushes text out.
void CopyMarkedLines(EditorState& ed, int line);

// Alt-U: every line in use gets the text colours.
void UnmarkAll(EditorState& ed);

}  // namespace editor
