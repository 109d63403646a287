// The quick-command loop and the quit sequence.
#pragma once

#include "paint/core/paint_state.h"

namespace paint {

// Runs until the quit sequence ends the program.
[[noreturn]] void CommandLoop(surface::Surface& s, PaintState& p);

// Asks whether to save and whether to quit; on yes writes the pattern file
// and ends the program, otherwise leaves the pen in Move mode.
void QuitSequence(surface::Surface& s, PaintState& p);

}  // namespace paint
