// The straight figures drawn between points the user sets with the pen: one
// line segment, or a box outline with an optional fill.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Quick command "\": a line between two set pen points, in the pen colour.
void LineTool(surface::Surface& s, PaintState& p);

// Quick command "B": a box between two set corners, filled on request.
void BoxTool(surface::Surface& s, PaintState& p);

}  // namespace paint
