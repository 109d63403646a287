/*
 * Checks how the canvas is scaled into a window-sized picture, first drawn whole and then region
 * by region. The tests build a canvas in memory, size a WindowPicture, draw into it and read its
 * pixels back, so no window is opened. The redraw test takes a full draw as its reference, and the
 * other two tests check that full draw against plain blocks and mixed greys. SetPictureSize has to
 * come before a draw, since it makes the taps and the pixel buffer the draw uses.
 */
#include "surface/sdl/window_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "surface/surface.h"

namespace surface {
namespace {

constexpr size_t kCanvasPixels = static_cast<size_t>(kWidth) * kHeight;

// A canvas where every pixel differs from its neighbours, so a wrong tap shows.
std::vector<uint32_t> PatternCanvas(uint32_t seed) {
  std::vector<uint32_t> canvas(kCanvasPixels);
  // The multiplier is odd, so the low 24 bits differ for every index below 2^24, and the seed only
  // shifts them: no two canvas pixels share a colour.
  for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFF);
  return canvas;
}

WindowPicture WholePicture(int w, int h, bool square, const std::vector<uint32_t>& canvas) {
  WindowPicture p;
  SetPictureSize(p, w, h, square);
  DrawCanvasRegion(p, canvas.data(), 0, 0, kWidth - 1, kHeight - 1);
  return p;
}

TEST(WindowPicture, WholeMultiplesShowEachCanvasPixelAsABlockAndBarsBlack) {
  const std::vector<uint32_t> canvas = PatternCanvas(7);
  const struct {
    int w, h;
    bool square;
    int x, y, scale;  // where the canvas lies, and its scale on both axes
  } cases[] = {
      {640, 350, true, 0, 0, 1}, {1280, 700, true, 0, 0, 2}, {1400, 700, true, 60, 0, 2}, {1280, 900, true, 0, 100, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    const WindowPicture p = WholePicture(c.w, c.h, c.square, canvas);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(c.w) * c.h);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        // Division rounds toward zero, so a bar pixel just left of the canvas also gives 0: with
        // c.x = 60 and scale 2, x = 59 gives -1 / 2 = 0. The x >= c.x and y >= c.y tests below are
        // what keep bars apart.
        const int cx = (x - c.x) / c.scale, cy = (y - c.y) / c.scale;
        const bool on_canvas = x >= c.x && y >= c.y && cx < kWidth && cy < kHeight;
        const uint32_t want = on_canvas ? canvas[static_cast<size_t>(cy) * kWidth + cx] : 0;
        ASSERT_EQ(p.pixels[static_cast<size_t>(y) * c.w + x], want) << x << "," << y;
      }
    }
  }
}

TEST(WindowPicture, MixedPixelsLieBetweenTheirTwoCanvasColours) {
  // Black and white canvas rows in turn, shown 768 rows tall: a mixed output
  // row is a grey, never a colour of its own.
  std::vector<uint32_t> canvas(kCanvasPixels);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) canvas[static_cast<size_t>(y) * kWidth + x] = y % 2 ? 0xFFFFFF : 0;
  }
  const WindowPicture p = WholePicture(1024, 768, false, canvas);
  int greys = 0;
  for (int y = 0; y < 768; ++y) {
    // Canvas rows are of one colour and 1024 x 768 leaves no bars, so one column stands for the
    // whole output row.
    const uint32_t v = p.pixels[static_cast<size_t>(y) * 1024 + 500];
    const uint32_t level = v & 0xFF;
    EXPECT_EQ(v, level * 0x010101u) << "row " << y;
    // Without this count the test would also pass if rows were only copied and nothing was mixed.
    greys += level != 0 && level != 0xFF;
  }
  EXPECT_GT(greys, 0);
}

TEST(WindowPicture, RedrawingARegionGivesWhatRedrawingEverythingGives) {
  const std::vector<uint32_t> before = PatternCanvas(1);
  const struct {
    int w, h;
    bool square;
  } sizes[] = {{640, 480, false},  {1024, 768, false}, {1440, 1080, false},
               {1280, 960, false}, {1366, 747, true},  {1000, 480, false}};
  const struct {
    const char* name;
    int left, top, right, bottom;
  } regions[] = {
      {"a cell", 80, 28, 87, 41},  {"the first cell", 0, 0, 7, 13}, {"the last cell", 632, 336, 639, 349},
      {"a row", 0, 100, 639, 100}, {"a column", 333, 0, 333, 349},  {"everything", 0, 0, 639, 349},
  };
  for (const auto& size : sizes) {
    for (const auto& region : regions) {
      SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << ", " << region.name);
      std::vector<uint32_t> after = before;
      for (int y = region.top; y <= region.bottom; ++y) {
        // Flipping the top bit of each colour channel changes every pixel of the region, and by
        // enough to survive mixing.
        for (int x = region.left; x <= region.right; ++x) after[static_cast<size_t>(y) * kWidth + x] ^= 0x808080;
      }
      WindowPicture p = WholePicture(size.w, size.h, size.square, before);
      const std::vector<uint32_t> old_pixels = p.pixels;
      const CanvasRect r = DrawCanvasRegion(p, after.data(), region.left, region.top, region.right, region.bottom);
      const WindowPicture want = WholePicture(size.w, size.h, size.square, after);
      ASSERT_EQ(p.pixels, want.pixels);
      // Only the rectangle it names was drawn: the window is given just that.
      ASSERT_GT(r.w, 0);
      ASSERT_GT(r.h, 0);
      int drawn_outside = 0;
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
          const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          const size_t i = static_cast<size_t>(y) * size.w + x;
          drawn_outside += !inside && p.pixels[i] != old_pixels[i];
        }
      }
      EXPECT_EQ(drawn_outside, 0);
      // A cell's rectangle stays near the cell's own size.
      if (region.right - region.left < 8) {
        // The slack allows for neighbours mixed in at both edges and for rounding: an 8-pixel cell
        // at 1024 wide may take 10 * 1024 / 640 + 2 = 18 columns.
        EXPECT_LE(r.w, (region.right - region.left + 3) * size.w / kWidth + 2);
      }
    }
  }
}

}  // namespace
}  // namespace surface
