// Copying rectangles of the picture as images put with XOR: the clipboard's
// cut and paste, and picking a rectangle up to drag it with the keypad.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Quick command A: the Cut / Paste / eXit menu, one cut or one paste per
// command. Cut copies a picked rectangle (pen points) into the clipboard and
// puts the pen on its top-left pixel; Paste puts the clipboard with XOR at the
// pen point. A cut too large or a paste that does not fit is refused silently.
void Clipboard(surface::Surface& s, PaintState& p);

// Quick command W: picks a rectangle up into the scratch image and drags it
// with XOR (the picture it passes over is left as it was) until Space or F3
// puts it down. A rectangle too large is refused with a message.
void MovePartOfScreen(surface::Surface& s, PaintState& p);

}  // namespace paint
