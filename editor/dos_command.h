// Main-menu O: one command line for the system's command processor.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Asks for a command line, runs it, then "pause".
void DosCommand(surface::Surface& s, EditorState& ed);

}  // namespace editor
