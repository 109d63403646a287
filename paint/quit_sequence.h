// The quit sequence of key X and the main menu's Quit.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Asks whether to save and whether to quit; on yes writes the pattern file
// and ends the program, otherwise leaves the pen in Move mode.
void QuitSequence(surface::Surface& s, PaintState& p);

}  // namespace paint
