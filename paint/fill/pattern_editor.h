// The pattern editor: one tile shown as an 8 x 8 grid of large cells on the
// scratch page, recoloured cell by cell and read back into the tile.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Edits tile `number` (1-20) on the active page, which the caller has swapped
// to the scratch page. Esc ends it; the tile then holds what the grid shows.
// Leaves the page clear and the colours at the pen colour on the background.
void PatternEditor(surface::Surface& s, PaintState& p, int number);

}  // namespace paint
