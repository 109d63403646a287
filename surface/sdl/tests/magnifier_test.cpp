#include "surface/sdl/magnifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "surface/surface.h"

namespace surface {
namespace {

// Every canvas pixel a colour of its own: 0xXXXYYY in effect.
std::vector<uint32_t> NumberedCanvas() {
  std::vector<uint32_t> canvas(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) canvas[static_cast<size_t>(y) * kWidth + x] = static_cast<uint32_t>(x << 12 | y);
  }
  return canvas;
}

TEST(Magnifier, ZoomsStepWithinTheirRange) {
  EXPECT_EQ(NextMagnifierZoom(4, 1), 6);
  EXPECT_EQ(NextMagnifierZoom(4, -1), 3);
  EXPECT_EQ(NextMagnifierZoom(16, 1), 16);
  EXPECT_EQ(NextMagnifierZoom(2, -1), 2);
  EXPECT_EQ(NextMagnifierZoom(5, 1), 6);
  EXPECT_EQ(NextMagnifierZoom(5, -1), 4);
}

// What the panel shows at each of its pixels is the canvas pixel a click
// there names, and the whole canvas keeps a room of its own beside it.
TEST(Magnifier, APointInThePanelNamesThePixelItShows) {
  const std::vector<uint32_t> canvas = NumberedCanvas();
  const struct {
    int w, h;
    bool square;
    int zoom;
    bool grid;
    int focus_x, focus_y;
  } cases[] = {
      {1280, 960, false, 4, true, 320, 175}, {1280, 960, false, 16, false, 0, 0}, {1003, 700, false, 6, true, 639, 349},
      {640, 1000, true, 3, true, 10, 340},   {700, 350, true, 2, false, 600, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " zoom " << c.zoom);
    Magnifier m;
    m.on = true;
    m.zoom = c.zoom;
    m.grid = c.grid;
    WindowPicture p;
    SetPictureSize(p, c.w, c.h, c.square, CanvasRoom(m, c.w, c.h, c.square));
    PlaceMagnifierPanel(m, c.w, c.h, c.square);
    CentreMagnifier(m, c.focus_x, c.focus_y);
    const CanvasRect drawn = DrawMagnifier(m, canvas.data(), p);
    ASSERT_EQ(drawn.w * drawn.h, m.panel.w * m.panel.h);
    // The panel and the canvas do not overlap, and together they fill the window's width or height.
    const CanvasRect& r = m.panel;
    EXPECT_TRUE(p.canvas.x + p.canvas.w <= r.x || p.canvas.y + p.canvas.h <= r.y);
    EXPECT_TRUE(r.x + r.w == c.w && r.y + r.h == c.h);
    // The focus is in view.
    int fx = 0, fy = 0;
    EXPECT_TRUE(MagnifiedPixel(m, r.x + r.w / 2, r.y + r.h / 2, false, fx, fy));
    EXPECT_LE(std::abs(fx - c.focus_x), r.w / m.block_w / 2 + 1);
    int grid_pixels = 0;
    for (int py = r.y; py < r.y + r.h; ++py) {
      for (int px = r.x; px < r.x + r.w; ++px) {
        const uint32_t shown = p.pixels[static_cast<size_t>(py) * c.w + px];
        int x = -1, y = -1;
        if (!MagnifiedPixel(m, px, py, false, x, y)) {
          ASSERT_EQ(shown, 0u) << px << "," << py;  // past the canvas: black
          continue;
        }
        if (shown != canvas[static_cast<size_t>(y) * kWidth + x]) {
          ASSERT_TRUE(c.grid && c.zoom >= 4) << px << "," << py << " names " << x << "," << y;
          ++grid_pixels;
        }
      }
    }
    if (c.grid && c.zoom >= 4) {
      EXPECT_GT(grid_pixels, 0);
    }
    // Off the panel only the nearest pixel is named, when asked for.
    int x = 0, y = 0;
    EXPECT_FALSE(MagnifiedPixel(m, r.x - 1, r.y - 1, false, x, y));
    EXPECT_TRUE(MagnifiedPixel(m, c.w + 50, c.h + 50, true, x, y));
    EXPECT_LT(x, kWidth);
    EXPECT_LT(y, kHeight);
  }
}

// On the whole canvas a point names the pixel shown there, or where scaling
// mixes two, the one with the larger share: on stripes of odd (white) and even
// (black) columns, or rows, the colour shown is nearer that pixel's.
TEST(Magnifier, APointOnTheCanvasNamesThePixelThatCoversMostOfIt) {
  for (const bool by_rows : {false, true}) {
    std::vector<uint32_t> canvas(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        canvas[static_cast<size_t>(y) * kWidth + x] = (by_rows ? y : x) % 2 ? 0xFFFFFF : 0;
    }
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1003, 700}, std::pair{1280, 1024}, std::pair{777, 333}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << (by_rows ? " rows" : " columns"));
      WindowPicture p;
      SetPictureSize(p, w, h, false);
      DrawCanvasRegion(p, canvas.data(), 0, 0, kWidth - 1, kHeight - 1);
      for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
          int x = -1, y = -1;
          const bool inside =
              px >= p.canvas.x && px < p.canvas.x + p.canvas.w && py >= p.canvas.y && py < p.canvas.y + p.canvas.h;
          ASSERT_EQ(CanvasPixelAt(p, px, py, false, x, y), inside);
          if (!inside) continue;
          const int grey = static_cast<int>(p.pixels[static_cast<size_t>(py) * w + px] & 0xFF);
          const bool odd = (by_rows ? y : x) % 2 == 1;
          // An even mix (127 or 128) may name either.
          ASSERT_TRUE(odd ? grey >= 127 : grey <= 128) << px << "," << py << " shows " << grey;
        }
      }
      int x = -1, y = -1;
      EXPECT_TRUE(CanvasPixelAt(p, -10, h + 10, true, x, y));
      EXPECT_EQ(x, 0);
      EXPECT_EQ(y, kHeight - 1);
    }
  }
}

}  // namespace
}  // namespace surface
