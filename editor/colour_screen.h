// The swatch screen that edits a colour pair (main-menu M and T).
#pragma once

#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Edits a foreground/background pair with the swatch screen.
void ColourScreen(surface::Surface& s, std::string_view title, int& fg, int& bg);

}  // namespace editor
