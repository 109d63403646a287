// The fill command (quick key Z, Paint/tile in the Edit menu): a colour or
// one of the tiles poured into the area under the pen, and the way to the
// pattern editor.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Asks colours or patterns, shows the slot bar and fills from the pen point.
void FillCommand(surface::Surface& s, PaintState& p);

// The attribute that bounds a fill from the pen point: the first one met
// walking right from the pixel right of the pen point that differs from that
// pixel; -1 when the walk reaches the page edge first.
int FindBorder(surface::Surface& s, const PenState& pen);

}  // namespace paint
