// Picking a rectangle of the picture with two runs of the point picker, as
// the picture-file, clipboard and move commands do.
#pragma once

#include <string_view>

#include "paint/paint_state.h"

namespace paint {

// Two pen positions, sorted so that x1 <= x2 and y1 <= y2.
struct PickedCorners {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// Prints each prompt over the whole status line (padded to 78) and lets the
// user set a point; the corners may be set in either order. False after Esc
// at either prompt. The pen moves in the mode in force.
bool PickCorners(surface::Surface& s, PaintState& p, std::string_view first_prompt, std::string_view second_prompt,
                 PickedCorners& corners);

}  // namespace paint
