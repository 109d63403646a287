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

// The same for the command loop, which reads between commands: while it
// waits for the keyboard or the mouse, a recovery copy of unsaved work is
// kept, taken when the page holds no half-drawn tool.
surface::Input CommandInputReader(surface::Surface& s, MacroPlayback& macro);

// True for a key a field takes as a character: one character that is not a
// control character, so that no typed text (a label, a slide name) can break
// the lines of the file it is saved in.
bool IsTypeable(const surface::KeyString& key);

// Stops the macro and closes its file.
void StopMacro(surface::Surface& s, MacroPlayback& macro);

}  // namespace paint
