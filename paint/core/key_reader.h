// The paint program's only source of keys: the keyboard, or the macro being
// played, with "?" turned into a pause the keyboard answers.
#pragma once

#include "paint/core/paint_state.h"

namespace paint {

// One key. Empty once, when a playing macro ends. A "?" is never returned
// except as the key struck at the pause; Esc struck there returns "M" and
// stops the macro.
surface::KeyString KeyReader(surface::Surface& s, MacroPlayback& macro);

// Stops the macro and closes its file.
void StopMacro(surface::Surface& s, MacroPlayback& macro);

// Edits the field of columns first-last on the current text row and returns,
// in text, exactly what its cells show when Enter or Esc ends it. block_cursor
// non-zero shows the block cursor (graphics screen).
void FieldInput(surface::Surface& s, PaintState& p, int first, int last, std::string& text, int block_cursor);

}  // namespace paint
