// The paint program's only source of keys: the keyboard, or the macro being
// played, with "?" turned into a pause the keyboard answers.
#pragma once

#include "paint/core/core_state.h"

namespace paint {

// One key. Empty once, when a playing macro ends. A "?" is never returned
// except as the key struck at the pause; Esc struck there returns "M" and
// stops the macro.
surface::KeyString KeyReader(surface::Surface& s, MacroPlayback& macro);

// The same for the places that take the mouse too: a key as KeyReader gives
// it, or a mouse event from the window (never while a macro plays: its keys
// alone drive the program then).
surface::Input InputReader(surface::Surface& s, MacroPlayback& macro);

// Stops the macro and closes its file.
void StopMacro(surface::Surface& s, MacroPlayback& macro);

}  // namespace paint
