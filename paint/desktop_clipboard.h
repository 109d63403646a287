// The desktop's clipboard in the paint program (Ctrl+Shift+C and
// Ctrl+Shift+V in a window): pictures go out and come in as PNG in the 16
// colours. Without a desktop (headless) both keys do nothing.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Puts the clipboard's last cut (the whole drawing area when there is none)
// on the desktop's clipboard as a PNG at 1:1, in the colours shown, and says
// so on the status line for a moment.
void CopyToDesktop(surface::Surface& s, PaintState& p);

// Takes a PNG from the desktop's clipboard, maps it to the 16 colours as the
// picture converter does, and puts it down with its top-left corner at the
// pen point, replacing what was there and cut at the drawing area's edges.
// What was put down becomes the clipboard's content. No picture there, an
// owner that does not answer or a PNG that cannot be read: a message for a
// moment, nothing changed.
void PasteFromDesktop(surface::Surface& s, PaintState& p);

}  // namespace paint
