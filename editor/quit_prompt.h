// Main-menu Q or Esc: the confirmed end of the program.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Asks, and on Y writes rondely.cnf and ends the program.
void QuitPrompt(surface::Surface& s, EditorState& ed);

}  // namespace editor
