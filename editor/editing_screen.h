// The full-screen editing view over the text buffer (main-menu E).
#pragma once

#include "editor/editor_state.h"

namespace editor {

// The full-screen editor; returns to the menu with Esc.
void EditingScreen(surface::Surface& s, EditorState& ed);

}  // namespace editor
