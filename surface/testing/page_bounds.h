// The smallest rectangle of a page's pixels of one attribute, for the drawing
// and chart tests that check where something was drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>

#include "surface/surface.h"

namespace testing_support {

// A rectangle of page pixels, both corners included; x2 < x1 when empty.
struct PixelBox {
  int x1 = surface::kWidth, y1 = surface::kHeight, x2 = -1, y2 = -1;
  bool operator==(const PixelBox&) const = default;
  bool Empty() const { return x2 < x1; }
};

inline void PrintTo(const PixelBox& b, std::ostream* os) {
  *os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

constexpr PixelBox kWholePage{0, 0, surface::kWidth - 1, surface::kHeight - 1};

// The smallest rectangle within `area` holding every pixel of `attr` on a
// page of kWidth x kHeight bytes (empty when there is none).
inline PixelBox BoundsOf(std::span<const uint8_t> page, int attr, PixelBox area = kWholePage) {
  PixelBox b;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      if (page[static_cast<size_t>(y) * surface::kWidth + static_cast<size_t>(x)] != attr) continue;
      b.x1 = std::min(b.x1, x);
      b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x);
      b.y2 = std::max(b.y2, y);
    }
  }
  return b;
}

}  // namespace testing_support
