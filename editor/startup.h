// Start-up of the editor, from the first screen to the main menu.
#pragma once

#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Start-up: the progress strips, rondely.cnf, the empty buffer, the
// question about a text a cut-off run left unsaved, then the command-line
// file (`argument`) or the title screen. True when a text was recovered
// instead: the editing screen is then to open at its cursor.
bool StartEditor(surface::Surface& s, EditorState& ed, std::string_view argument);

}  // namespace editor
