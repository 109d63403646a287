/*
 * Sorts two picked pen positions into a rectangle, leaving corners untouched unless both picks
 * succeed.
 */
#include "paint/files/area_picker.h"

#include <algorithm>
#include <string>

#include "paint/core/point_picker.h"
#include "paint/core/screen_text.h"

namespace paint {

bool PickCorners(surface::Surface& s, PaintState& p, std::string_view first_prompt, std::string_view second_prompt,
                 PickedCorners& corners) {
  if (PickPointWithPrompt(s, p, first_prompt) == PickResult::Cancelled) return false;
  // Copied now, because the second pick moves p.pen.
  const int x1 = p.pen.x;
  const int y1 = p.pen.y;
  if (PickPointWithPrompt(s, p, second_prompt) == PickResult::Cancelled) return false;
  // Picking (300, 40) and then (100, 90) gives {100, 40, 300, 90}.
  corners = {std::min(x1, p.pen.x), std::min(y1, p.pen.y), std::max(x1, p.pen.x), std::max(y1, p.pen.y)};
  return true;
}

}  // namespace paint
