// Typing onto the picture in 8 x 8 character cells, with the box-drawing
// characters on the function keys.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Quick command "T": types from the pen position until Esc, then leaves the
// pen where the typing ended.
void TextTool(surface::Surface& s, PaintState& p);

// The character a key types: the box-drawing character of a function key in
// the key table, else the key's own first character.
char TypedCharacter(const surface::KeyString& key);

}  // namespace paint
