// The round figures centred on the pen point: circle, ellipse and arc, their
// sizes typed on the status line.
#pragma once

#include <string>

#include "paint/paint_state.h"

namespace paint {

// Quick command "C": a circle of a typed radius, filled on request.
void CircleTool(surface::Surface& s, PaintState& p);

// Quick command "O": an ellipse of typed vertical and horizontal radii, filled on request.
void EllipseTool(surface::Surface& s, PaintState& p);

// Quick command "U": an arc of an ellipse between two typed angles in degrees.
void ArcTool(surface::Surface& s, PaintState& p);

// The radius a typed field gives: its number rounded half to even, or 0 when
// that is not a radius of 1-639 pixels (which ends the command).
int TypedRadius(const std::string& field);

// The angle in degrees a typed field gives (0 when it holds no number); false
// when it lies outside -359.99 to +359.99 and must be asked again.
bool TypedAngle(const std::string& field, float& degrees);

}  // namespace paint
