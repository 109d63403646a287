// The main menu's two printer prompts: where printing goes (P) and what the
// printer can print (D).
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Main-menu P: asks for the destination (remembering a print file name) and
// prints the text there.
void PrintPrompt(surface::Surface& s, EditorState& ed);

// Main-menu D: whether the printer gets the line-drawing characters.
void DefinePrinter(surface::Surface& s, EditorState& ed);

}  // namespace editor
