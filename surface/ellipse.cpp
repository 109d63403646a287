// Circles, ellipses and arcs: a midpoint ellipse with whole-pixel radii, so
// the same call always sets the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "surface/raster.h"
#include "surface/surface.h"

namespace surface {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Radii beyond this are drawn at this size: it keeps the midpoint decision
// terms (fourth powers of the radii) within 64 bits, and a figure that large is
// all but a straight line across the page anyway.
constexpr int kMaxRadius = 16383;

int WholeRadius(double r) {
  if (!(r > 0)) return 0;  // also NaN
  return static_cast<int>(std::min(std::floor(r + 0.5), double{kMaxRadius}));
}

// Calls emit(x, y) for the points of the quarter ellipse with x, y >= 0, from
// the top (0, ry) to the right-hand tip (rx, 0).
template <typename Emit>
void TraceQuadrant(int rx, int ry, Emit emit) {
  if (rx == 0 || ry == 0) {
    for (int x = 0; x <= rx; ++x) emit(x, 0);
    for (int y = 1; y <= ry; ++y) emit(0, y);
    return;
  }
  const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
  int64_t x = 0, y = ry;
  int64_t dx = 0, dy = 2 * a2 * y;
  // Decision terms are kept four times their textbook values to stay integral.
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (dx < dy) {  // slope above -1: step in x
    emit(static_cast<int>(x), static_cast<int>(y));
    ++x;
    dx += 2 * b2;
    if (d < 0) {
      d += 4 * (dx + b2);
    } else {
      --y;
      dy -= 2 * a2;
      d += 4 * (dx - dy + b2);
    }
  }
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  int64_t last_x = x;
  while (y >= 0) {  // slope below -1: step in y
    emit(static_cast<int>(x), static_cast<int>(y));
    last_x = x;
    --y;
    dy -= 2 * a2;
    if (d > 0) {
      d += 4 * (a2 - dy);
    } else {
      ++x;
      dx += 2 * b2;
      d += 4 * (dx - dy + a2);
    }
  }
  // Very flat ellipses leave region 2 short of the tip; close the gap.
  for (int64_t tip = last_x + 1; tip <= rx; ++tip) emit(static_cast<int>(tip), 0);
}

struct ArcAngle {
  bool omitted = true;
  bool radius_line = false;
  double angle = 0;  // 0 .. 2π
};

ArcAngle ReadAngle(double a, double if_omitted) {
  ArcAngle arc;
  if (std::isnan(a) || std::fabs(a) >= kNoAngle) {
    arc.angle = if_omitted;
    return arc;
  }
  arc.omitted = false;
  arc.radius_line = a < 0;
  arc.angle = std::fabs(a);
  if (arc.angle > kTwoPi) arc.angle = std::fmod(arc.angle, kTwoPi);
  return arc;
}

}  // namespace

// Angles are those of the ellipse's parameter (the point at angle a is
// (rx cos a, ry sin a) from the centre, y upwards on the screen), so the wedges
// of a pie meet the arc where a caller computes their end points. In window
// coordinates the radius is taken in x units and scaled by the window's x scale.
void DrawEllipse(Surface& s, double cx, double cy, double radius, int attr, double start, double end, double aspect) {
  int pcx, pcy;
  MapPoint(s, cx, cy, pcx, pcy);
  s.last_x = cx;
  s.last_y = cy;
  const raster::Target t = raster::ActiveTarget(s);
  if (!t.page) return;
  const uint8_t colour = raster::ResolveAttr(s, attr);

  const double r = std::fabs(radius) * raster::WindowScaleX(s);
  double ratio = std::fabs(aspect);
  if (std::isnan(ratio)) ratio = kDefaultAspect;
  const int rx = WholeRadius(ratio <= 1 ? r : r / ratio);
  const int ry = WholeRadius(ratio <= 1 ? r * ratio : r);

  const ArcAngle from = ReadAngle(start, 0);
  const ArcAngle to = ReadAngle(end, kTwoPi);
  const bool whole = from.omitted && to.omitted;
  double span = to.angle - from.angle;  // counter-clockwise, wrapping past 2π
  if (span < 0) span += kTwoPi;

  bool drew = false;
  auto plot = [&](int x, int y) {
    if (!raster::Inside(t, x, y)) return;
    raster::At(t, x, y) = colour;
    drew = true;
  };

  // Arc end points are the ellipse pixels nearest in angle to each end, so a
  // radius line always meets the arc it closes.
  int from_x = pcx + rx, from_y = pcy, to_x = pcx + rx, to_y = pcy;
  double from_gap = 1e9, to_gap = 1e9;
  const double wx = std::max(rx, 1), wy = std::max(ry, 1);
  auto visit = [&](int dx, int dy) {  // dy grows downwards on the page
    if (whole) {
      plot(pcx + dx, pcy + dy);
      return;
    }
    double theta = std::atan2(-dy * wx, dx * wy);
    if (theta < 0) theta += kTwoPi;
    double along = theta - from.angle;
    if (along < 0) along += kTwoPi;
    if (along <= span + 1e-12) plot(pcx + dx, pcy + dy);
    const double gap_from = std::fabs(std::remainder(theta - from.angle, kTwoPi));
    const double gap_to = std::fabs(std::remainder(theta - to.angle, kTwoPi));
    if (gap_from < from_gap) {
      from_gap = gap_from;
      from_x = pcx + dx;
      from_y = pcy + dy;
    }
    if (gap_to < to_gap) {
      to_gap = gap_to;
      to_x = pcx + dx;
      to_y = pcy + dy;
    }
  };
  TraceQuadrant(rx, ry, [&](int x, int y) {
    visit(x, -y);
    visit(-x, -y);
    visit(-x, y);
    visit(x, y);
  });

  if (!whole) {
    plot(from_x, from_y);
    plot(to_x, to_y);
    if (from.radius_line) drew |= raster::LinePixels(t, pcx, pcy, from_x, from_y, colour);
    if (to.radius_line) drew |= raster::LinePixels(t, pcx, pcy, to_x, to_y, colour);
  }
  if (drew) NoteChange(s);
}

}  // namespace surface
