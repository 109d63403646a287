// The loop in which the user moves the pen to a point and sets it: shared by
// the line and box tools and the commands that pick an area of the picture.
#pragma once

#include <string_view>

#include "paint/core/core_state.h"

namespace paint {

enum class PickResult { Set, Cancelled };

// Reads keys until the user sets a point (Space or F3, Tab and a typed
// position, or a click on the drawing area: the pen follows the pointer while
// the left button is held and the point is set where it is let go) or cancels
// with Esc or the right button. The point is the pen position when it ends.
// Pen keys move the pen in the mode in force, so callers that must leave no
// trace set Move first. `shown_prompt` is the status line the caller printed
// at row 1 with end of line; the picker prints it again only when a "?" pause
// has cleared it.
PickResult PointPicker(surface::Surface& s, CoreState& p, std::string_view shown_prompt);

// Prints `prompt` over the whole status line (padded to 78) and runs the
// picker: the way every command that sets points asks for one.
PickResult PickPointWithPrompt(surface::Surface& s, CoreState& p, std::string_view prompt);

}  // namespace paint
