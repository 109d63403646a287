#include "paint/graph/chart_blocks.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace paint {

namespace {

using Point = std::array<double, 2>;

void Polyline(surface::Surface& s, std::initializer_list<Point> points, int attr) {
  for (const Point* p = points.begin(); p + 1 != points.end(); ++p)
    surface::DrawLine(s, (*p)[0], (*p)[1], p[1][0], p[1][1], attr);
}

// The attributes of a block: light blue sides, a light cyan top, a light red
// top for a negative value.
constexpr int kSideAttr = 9;
constexpr int kTopAttr = 11;
constexpr int kNegativeTopAttr = 12;

// Window units between the vertical lines that erase behind a block: close
// enough that no pixel column is missed.
constexpr double kEraseStep = 0.004;

// The passes of a loop from `from` in steps of kEraseStep while not beyond
// `to`, counted rather than summed so that every block erases alike.
int ErasePasses(double from, double to) {
  if (!(to >= from)) return 0;
  return static_cast<int>(std::floor((to - from) / kEraseStep + 1e-9)) + 1;
}

// Clears the block's height above the cell's two back edges, so that it hides
// what stands behind it.
void EraseBehind(surface::Surface& s, const Block& b) {
  double y = b.left_y;
  const int rising = ErasePasses(b.left_x + b.inset, b.left_x + b.x_side);
  for (int k = 0; k < rising; ++k, y += kEraseStep) {
    const double x = b.left_x + b.inset + k * kEraseStep;
    surface::DrawLine(s, x, y, x, y + b.height, 0);
  }
  const int falling = ErasePasses(b.left_x + b.x_side, b.left_x + b.x_side + b.y_side - b.inset);
  for (int k = 0; k < falling; ++k, y -= kEraseStep) {
    const double x = b.left_x + b.x_side + k * kEraseStep;
    surface::DrawLine(s, x, y, x, y + b.height, 0);
  }
}

// The two front faces and the top, outlined in `edge` and filled up to it.
void DrawBlockPass(surface::Surface& s, const Block& b, int edge, int negative_side) {
  // The cell's left corner (x, y), its sides along the X values (across) and
  // the series (along), the block's inset and height.
  const double x = b.left_x, y = b.left_y, across = b.x_side, along = b.y_side, in = b.inset, up = b.height;
  // The left face, the right face, then the top's back edges.
  Polyline(s,
           {{x + in, y}, {x + along, y - along + in}, {x + along, y - along + in + up}, {x + in, y + up}, {x + in, y}},
           edge);
  Polyline(s,
           {{x + along, y - along + in},
            {x + along + across - in, y - along + across},
            {x + along + across - in, y - along + across + up},
            {x + along, y - along + in + up}},
           edge);
  Polyline(s,
           {{x + in, y + up}, {x + across, y + across + up - in}, {x + along + across - in, y - along + across + up}},
           edge);

  // The middles of the two faces and of the top; a face too low to fill is left.
  constexpr double kFillableHeight = 0.02;
  const Point faces[] = {{x + in / 2 + along / 2, y + in / 2 - along / 2 + up / 2},
                         {x - in / 2 + along + across / 2, y + in / 2 - along + across / 2 + up / 2}};
  for (const Point& face : faces) {
    if (up > kFillableHeight) surface::FloodFill(s, face[0], face[1], kSideAttr, edge);
    if (b.signed_height < -kFillableHeight) surface::FloodFill(s, face[0], face[1], negative_side, edge);
  }
  const Point top = {x + (across + along) / 2, y + up - along / 2 + across / 2};
  surface::FloodFill(s, top[0], top[1], kTopAttr, edge);
  if (b.signed_height < 0) surface::FloodFill(s, top[0], top[1], kNegativeTopAttr, edge);
}

}  // namespace

BlockClass BlockClassOf(int x_count, int y_count) {
  constexpr int kLightRed = 12, kRed = 4;
  if (x_count > 7 || y_count > 7) return {0, kLightRed};
  if ((x_count > 4 && x_count < 8) || (y_count > 4 && y_count < 8)) return {0.05, kLightRed};
  return {0.1, kRed};
}

Block BlockAt(int x_value, int series, int x_count, int y_count, double signed_height, const BlockClass& size_class) {
  Block b;
  b.x_side = 1.0 / x_count;
  b.y_side = 1.0 / y_count;
  b.inset = size_class.inset;
  b.signed_height = signed_height;
  b.height = std::fabs(signed_height);
  b.left_x = static_cast<double>(series) / y_count - static_cast<double>(x_value) / x_count - b.y_side;
  b.left_y = -static_cast<double>(x_value) / x_count - static_cast<double>(series - 1) / y_count;
  return b;
}

void DrawBlock(surface::Surface& s, const Block& b, const BlockClass& size_class) {
  EraseBehind(s, b);
  for (int edge : {0, 1, 0}) DrawBlockPass(s, b, edge, size_class.negative_side);
}

}  // namespace paint
