// The blocks of the 3-d bar chart, in the chart's window units: the floor is
// the diamond (0, 0), (-1, -1), (0, -2), (1, -1), X values run from its back
// corner towards the left one and series towards the right one.
#pragma once

#include "surface/surface.h"

namespace paint {

// The 3-d chart's size classes: large grids (class A) stand their blocks edge
// to edge, medium (B) and small (C) ones inset them; small grids show their
// negative sides in red, the others in light red.
struct BlockClass {
  double inset = 0;
  int negative_side = 12;
};

BlockClass BlockClassOf(int x_count, int y_count);

// One block on the floor cell whose left corner is (left_x, left_y): the cell
// is x_side along the X values and y_side along the series, the block stands
// inset from its edges, and it is `height` tall (signed_height is the value's
// height with its sign; 2 stands for the largest magnitude).
struct Block {
  double left_x = 0, left_y = 0;
  double x_side = 0, y_side = 0;
  double inset = 0;
  double height = 0, signed_height = 0;
};

// The block of X value `x_value` and series `series` (both from 1) of an
// X by Y grid, of signed height `signed_height`.
Block BlockAt(int x_value, int series, int x_count, int y_count, double signed_height, const BlockClass& size_class);

// Erases what stands behind the block, then draws it in three passes (edges in
// attribute 0, 1, then 0 again, each pass filling up to its edges), so that it
// ends with black edges around light blue sides and a light cyan top, red or
// light red where it stands for a negative value.
void DrawBlock(surface::Surface& s, const Block& b, const BlockClass& size_class);

}  // namespace paint
