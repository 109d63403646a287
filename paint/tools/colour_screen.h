// The colour and screen commands: pen or background colour (K), pen width
// (R), reverse video (F), blank the screen (N) and erase the status line (V).
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Background or pen colour chosen from the colour slot bar; Esc keeps it.
void ChangeColor(surface::Surface& s, PaintState& p);

// A pen of 1, 3 or 5 pixels from its menu; Esc gives 5.
void PenWidth(surface::Surface& s, PaintState& p);

// After a yes, every pixel of the page, status line included, becomes 15 minus itself.
void ReverseVideo(surface::Surface& s, PaintState& p);

// After a yes, the whole page is cleared.
void BlankTheScreen(surface::Surface& s, PaintState& p);

// Announces it, waits five seconds, then hides the pen cursor and the status
// line (filled to blend with the picture at its top left) until Esc.
void EraseStatusLine(surface::Surface& s, PaintState& p);

// Lets `seconds` of the time of day pass through timed pauses, across midnight
// too; keys typed meanwhile stay waiting.
void WaitSeconds(surface::Surface& s, double seconds);

}  // namespace paint
