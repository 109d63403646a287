// The DOS shell (quick command J, Disk/print menu Dos shell): system commands
// run one line at a time on the scratch page, the picture left untouched.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Shows the scratch page and runs typed lines through the command processor
// until EXIT (in any case); lines containing MODE are refused.
void DosShell(surface::Surface& s, PaintState& p);

}  // namespace paint
