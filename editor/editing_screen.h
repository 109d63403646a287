// The full-screen editing view over the text buffer (main-menu E).
#pragma once

#include "editor/editor_state.h"

namespace editor {

// The full-screen editor; returns to the menu with Esc. It opens at line 1,
// or, `at_cursor`, where the cursor was (current line, row and column): a
// recovered text opens as it was left.
void EditingScreen(surface::Surface& s, EditorState& ed, bool at_cursor = false);

}  // namespace editor
