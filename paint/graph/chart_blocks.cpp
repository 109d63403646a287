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
  double y = b.g;
  const int rising = ErasePasses(b.f + b.e, b.f + b.dx);
  for (int k = 0; k < rising; ++k, y += kEraseStep) {
    const double x = b.f + b.e + k * kEraseStep;
    surface::DrawLine(s, x, y, x, y + b.h, 0);
  }
  const int falling = ErasePasses(b.f + b.dx, b.f + b.dx + b.dy - b.e);
  for (int k = 0; k < falling; ++k, y -= kEraseStep) {
    const double x = b.f + b.dx + k * kEraseStep;
    surface::DrawLine(s, x, y, x, y + b.h, 0);
  }
}

// The two front faces and the top, outlined in `edge` and filled up to it.
void DrawBlockPass(surface::Surface& s, const Block& b, int edge, int negative_side) {
  const double f = b.f, g = b.g, dx = b.dx, dy = b.dy, e = b.e, h = b.h;
  Polyline(s, {{f + e, g}, {f + dy, g - dy + e}, {f + dy, g - dy + e + h}, {f + e, g + h}, {f + e, g}}, edge);
  Polyline(s,
           {{f + dy, g - dy + e},
            {f + dy + dx - e, g - dy + dx},
            {f + dy + dx - e, g - dy + dx + h},
            {f + dy, g - dy + e + h}},
           edge);
  Polyline(s, {{f + e, g + h}, {f + dx, g + dx + h - e}, {f + dy + dx - e, g - dy + dx + h}}, edge);

  const Point faces[] = {{f + e / 2 + dy / 2, g + e / 2 - dy / 2 + h / 2},
                         {f - e / 2 + dy + dx / 2, g + e / 2 - dy + dx / 2 + h / 2}};
  for (const Point& face : faces) {
    if (h > 0.02) surface::FloodFill(s, face[0], face[1], 9, edge);
    if (b.t < -0.02) surface::FloodFill(s, face[0], face[1], negative_side, edge);
  }
  const Point top = {f + (dx + dy) / 2, g + h - dy / 2 + dx / 2};
  surface::FloodFill(s, top[0], top[1], 11, edge);
  if (b.t < 0) surface::FloodFill(s, top[0], top[1], 12, edge);
}

}  // namespace

BlockClass BlockClassOf(int xs, int ys) {
  if (xs > 7 || ys > 7) return {0, 12};
  if ((xs > 4 && xs < 8) || (ys > 4 && ys < 8)) return {0.05, 12};
  return {0.1, 4};
}

Block BlockAt(int m, int o, int x_count, int y_count, double t, const BlockClass& size_class) {
  Block b;
  b.dx = 1.0 / x_count;
  b.dy = 1.0 / y_count;
  b.e = size_class.inset;
  b.t = t;
  b.h = std::fabs(t);
  b.f = static_cast<double>(o) / y_count - static_cast<double>(m) / x_count - b.dy;
  b.g = -static_cast<double>(m) / x_count - static_cast<double>(o - 1) / y_count;
  return b;
}

void DrawBlock(surface::Surface& s, const Block& b, const BlockClass& size_class) {
  EraseBehind(s, b);
  for (int edge : {0, 1, 0}) DrawBlockPass(s, b, edge, size_class.negative_side);
}

}  // namespace paint
