// A graphics-mode surface for drawing tests, with an error handler that
// records the numbers it is given and helpers to read the active page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "surface/surface.h"
#include "surface/testing/page_bounds.h"

namespace surface {

using Box = testing_support::PixelBox;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    s_.on_error = [this](int code) { errors_.push_back(code); };
  }

  // A blank graphics page with no viewport or window, for the next case of a table.
  void Reset() {
    InitSurface(s_);
    s_.mode = Mode::Graphics;
    s_.fg = 15;
    ResetViewport(s_);
    ResetWindow(s_);
  }

  std::vector<uint8_t>& Page() { return s_.pages[static_cast<size_t>(s_.active_page)]; }
  uint8_t& Px(int x, int y) { return Page()[static_cast<size_t>(y) * kWidth + x]; }

  int Count(int attr) {
    int n = 0;
    for (uint8_t p : Page()) n += p == attr;
    return n;
  }

  // The smallest rectangle holding every pixel of `attr` (x2 < x1 when there is none).
  Box Bounds(int attr) { return testing_support::BoundsOf(Page(), attr); }

  Surface s_;
  std::vector<int> errors_;
};

}  // namespace surface
