// Internal helpers shared by the drawing code (lines, fills, ellipses): the
// active page with its clip rectangle, attribute resolution and the rounding of
// logical points to pixels. Not part of the surface's interface.
#pragma once

#include <cmath>
#include <cstdint>

#include "surface/surface.h"

namespace surface::raster {

// The active page and the rectangle drawing may touch (page ∩ viewport).
struct Target {
  uint8_t* page = nullptr;               // null when the page is missing: every operation then does nothing
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // physical, inclusive
};

inline Target ActiveTarget(Surface& s) {
  Target t;
  if (s.active_page < 0 || s.active_page >= kGraphicsPages) return t;
  auto& page = s.pages[static_cast<size_t>(s.active_page)];
  if (page.size() != static_cast<size_t>(kWidth) * kHeight) return t;
  t.page = page.data();
  t.x1 = 0;
  t.y1 = 0;
  t.x2 = kWidth - 1;
  t.y2 = kHeight - 1;
  if (s.viewport.active) {
    if (s.viewport.x1 > t.x1) t.x1 = s.viewport.x1;
    if (s.viewport.y1 > t.y1) t.y1 = s.viewport.y1;
    if (s.viewport.x2 < t.x2) t.x2 = s.viewport.x2;
    if (s.viewport.y2 < t.y2) t.y2 = s.viewport.y2;
  }
  return t;
}

inline bool Inside(const Target& t, int x, int y) { return x >= t.x1 && x <= t.x2 && y >= t.y1 && y <= t.y2; }

inline uint8_t& At(const Target& t, int x, int y) { return t.page[static_cast<size_t>(y) * kWidth + x]; }

inline void Plot(const Target& t, int x, int y, uint8_t attr) {
  if (Inside(t, x, y)) At(t, x, y) = attr;
}

// The attribute an operation draws with: omitted means the foreground; always 0-15.
inline uint8_t ResolveAttr(const Surface& s, int attr) {
  return static_cast<uint8_t>((attr == kOmitted ? s.fg : attr) & 15);
}

// Pixel coordinates are kept within a range where every later sum and product
// fits comfortably; anything that far off the page is clipped anyway.
constexpr int kCoordLimit = 1 << 28;

// Rounds to the nearest pixel (halves upwards); NaN becomes 0.
inline int RoundToPixel(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::floor(v + 0.5);
  if (r > kCoordLimit) return kCoordLimit;
  if (r < -kCoordLimit) return -kCoordLimit;
  return static_cast<int>(r);
}

// Pixels per logical x unit (1 without a window); ellipse radii given in window
// units are scaled by it.
inline double WindowScaleX(const Surface& s) {
  if (!s.window.active) return 1.0;
  const int width = s.viewport.active ? s.viewport.x2 - s.viewport.x1 : kWidth - 1;
  return width / std::fabs(s.window.x2 - s.window.x1);
}

// Draws the solid line between two physical points, both included, clipped;
// returns whether any pixel was set.
bool LinePixels(const Target& t, int x1, int y1, int x2, int y2, uint8_t attr);

}  // namespace surface::raster
