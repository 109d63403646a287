// What the window last showed of the surface, and which parts of the canvas
// differ from it now, so that the front end renders and hands to the window
// only those. The visible page itself is compared, not a record kept by the
// drawing calls, so every change counts however it was made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/surface.h"

namespace surface {

// Canvas pixel rows top..bottom, changed between columns left..right (inclusive).
struct ChangedBand {
  int top = 0, bottom = 0, left = 0, right = 0;
};

struct ShownView {
  bool valid = false;
  Mode mode = Mode::Text;
  int visible_page = 0;
  int rows = 0, cols = 0;
  int bg = 0;  // graphics: the colour attribute 0 shows in
  // The text cursor as drawn: its cell (from 1) and scan lines.
  bool cursor = false;
  int cursor_row = 0, cursor_col = 0, cursor_start = 0, cursor_end = 0;
  std::vector<TextCell> text;   // the visible text page as shown
  std::vector<uint8_t> pixels;  // the visible graphics page as shown
};

// Compares the surface, its text cursor drawn (`cursor_on`, the blink phase)
// or not, with what `shown` holds, and makes `shown` hold the surface.
// Returns the changed bands of the canvas: consecutive changed pixel rows
// form one band across all their changed columns, and more than `max_bands`
// become one around them all. `whole` is set when all of it may have changed:
// another mode, page, grid or background colour, or nothing shown before.
std::vector<ChangedBand> TakeChanges(ShownView& shown, const Surface& s, bool cursor_on, size_t max_bands, bool& whole);

}  // namespace surface
