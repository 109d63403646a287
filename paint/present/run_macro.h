// Run Macro Program (quick command ~): a macro file chosen to play as keystrokes.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Chooses a .MAC file with the file chooser (its keys may come from a playing
// macro). A playing macro ends here, whatever is chosen; a chosen file plays
// from its first byte with the next key the program reads.
void RunMacroCommand(surface::Surface& s, PaintState& p);

}  // namespace paint
