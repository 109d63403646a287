// The help page and the two chart pages, kept on hidden text pages 1-3 so that
// they appear at once and vanish without the working screen being redrawn.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace editor {

// The rows of each page as CP437 text, 25 entries (row 24 of the chart pages
// and any unused row are empty). page 1 help, 2 codes 0-127, 3 codes 128-255.
std::vector<std::string> HelpPageRows(int page);

// Draws pages 1-3 in the text colours while page 0 stays shown. The rows of a
// mode change clear them, so callers redraw after every one.
void DrawHelpPages(surface::Surface& s, const EditorSettings& settings);

// Shows the help page until a key (Alt-A there goes on to the chart).
void ShowHelp(surface::Surface& s);
// Shows the chart pages (PgUp codes 0-127, PgDn 128-255) until Esc.
void ShowChart(surface::Surface& s);

}  // namespace editor
