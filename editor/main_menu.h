// The main menu, the hub every action of the editor returns to.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Draws the menu and runs the chosen actions; leaves only through a confirmed quit.
[[noreturn]] void MainMenu(surface::Surface& s, EditorState& ed);

}  // namespace editor
