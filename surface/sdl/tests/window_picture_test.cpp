#include "surface/sdl/window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

// Every output pixel as the taps define it, computed pixel by pixel: canvas
// pixels mixed across, then the two rows mixed down.
std::vector<uint32_t> ScaledByTheTaps(const WindowPicture& p, const std::vector<uint32_t>& canvas) {
  const auto mix = [](uint32_t a, uint32_t b, int weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
      out |= ((ca * static_cast<uint32_t>(256 - weight) + cb * static_cast<uint32_t>(weight)) >> 8) << shift;
    }
    return out;
  };
  std::vector<uint32_t> across(static_cast<size_t>(p.canvas.w) * kHeight);
  for (int row = 0; row < kHeight; ++row) {
    const uint32_t* in = canvas.data() + static_cast<size_t>(row) * kWidth;
    for (int x = 0; x < p.canvas.w; ++x) {
      const AxisTap& c = p.columns[static_cast<size_t>(x)];
      across[static_cast<size_t>(row) * p.canvas.w + x] = mix(in[c.first], in[c.second], c.weight);
    }
  }
  std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h, 0);
  for (int y = 0; y < p.canvas.h; ++y) {
    const AxisTap& r = p.rows[static_cast<size_t>(y)];
    const uint32_t* upper = across.data() + static_cast<size_t>(r.first) * p.canvas.w;
    const uint32_t* lower = across.data() + static_cast<size_t>(r.second) * p.canvas.w;
    uint32_t* o = out.data() + static_cast<size_t>(p.canvas.y + y) * p.w + p.canvas.x;
    for (int x = 0; x < p.canvas.w; ++x) o[x] = mix(upper[x], lower[x], r.weight);
  }
  return out;
}

// The changed places of the canvas as the window's front end gives them:
// consecutive changed rows form one band across all their changed columns.
std::vector<std::vector<int>> ChangedBands(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
  std::vector<std::vector<int>> bands;  // left, top, right, bottom
  bool open = false;
  for (int y = 0; y < kHeight; ++y) {
    int left = kWidth, right = -1;
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      if (before[i] == after[i]) continue;
      left = std::min(left, x);
      right = x;
    }
    if (right < 0) {
      open = false;
      continue;
    }
    if (!open) bands.push_back({left, y, right, y});
    open = true;
    std::vector<int>& band = bands.back();
    band = {std::min(band[0], left), band[1], std::max(band[2], right), y};
  }
  return bands;
}

// A text screen scrolled, typed at and drawn over, each change drawn as its
// bands, into the picture's own pixels or memory given to it: every output
// pixel stays what the taps make of the canvas, at every kind of size.
TEST(WindowPicture, ScrollsAndChangesDrawnByTheirBandsShowWhatTheTapsMake) {
  // Text rows of 14 canvas rows from a few lines of "glyphs", so that rows
  // come back scrolled and scan lines repeat, as in a text.
  std::mt19937 random(29);
  const uint32_t colours[] = {0x0000AA, 0xAAAAAA, 0xFFFF55, 0x000000};
  std::vector<std::vector<uint32_t>> lines(5, std::vector<uint32_t>(static_cast<size_t>(kWidth) * 14));
  for (std::vector<uint32_t>& line : lines) {
    for (size_t i = 0; i < line.size(); ++i) {
      const bool blank_row = i / kWidth < 2 || i / kWidth > 11;
      line[i] = colours[blank_row ? 0 : random() % 3];
    }
  }
  std::vector<uint32_t> start(static_cast<size_t>(kWidth) * kHeight);
  for (int r = 0; r < 25; ++r) {
    std::copy(lines[static_cast<size_t>(r % 3)].begin(), lines[static_cast<size_t>(r % 3)].end(),
              start.begin() + static_cast<ptrdiff_t>(r) * 14 * kWidth);
  }
  const struct {
    int w, h;
    bool square;
    bool external;
  } sizes[] = {{640, 350, true, false},  {1280, 700, true, true},  {1440, 1080, false, true},
               {1366, 747, true, false}, {640, 480, false, false}, {800, 800, false, true}};
  WindowPicture p;  // one picture through every size, as a window's is resized
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << (size.square ? " square" : " 4:3"));
    // Memory of another's, rows wider than the picture, as a window's surface may be.
    const size_t pitch = static_cast<size_t>(size.w) + 5;
    std::vector<uint32_t> target(pitch * size.h, 0xDEAD);
    DrawPictureInto(p, size.external ? target.data() : nullptr, pitch);
    SetPictureSize(p, size.w, size.h, size.square);
    const auto shown = [&] {
      std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h);
      for (int y = 0; y < p.h; ++y) std::copy(PictureRow(p, y), PictureRow(p, y) + p.w, out.begin() + y * p.w);
      return out;
    };
    ClearOutsideCanvas(p);
    std::vector<uint32_t> canvas = start;
    DrawCanvasRegion(p, canvas.data(), 0, 0, kWidth - 1, kHeight - 1);
    ASSERT_EQ(shown(), ScaledByTheTaps(p, canvas));
    for (int step = 0; step < 24; ++step) {
      SCOPED_TRACE(step);
      std::vector<uint32_t> next = canvas;
      const int kind = step % 6;
      if (kind == 0 || kind == 1) {  // rows 14..335 up (or down) one text row, a line in
        const ptrdiff_t row = 14 * kWidth, moved = 308 * kWidth;
        const std::vector<uint32_t>& line = lines[random() % lines.size()];
        if (kind == 0) {
          std::copy(canvas.begin() + 2 * row, canvas.begin() + 2 * row + moved, next.begin() + row);
          std::copy(line.begin(), line.end(), next.begin() + 23 * row);
        } else {
          std::copy(canvas.begin() + row, canvas.begin() + row + moved, next.begin() + 2 * row);
          std::copy(line.begin(), line.end(), next.begin() + row);
        }
      } else if (kind == 2) {  // a typed cell
        const int cx = static_cast<int>(random() % 80) * 8, cy = static_cast<int>(random() % 25) * 14;
        for (int y = cy; y < cy + 14; ++y) {
          for (int x = cx; x < cx + 8; ++x) next[static_cast<size_t>(y) * kWidth + x] = colours[random() % 4];
        }
      } else if (kind == 3) {  // a band drawn over, one pixel row scrolled
        const int y = static_cast<int>(random() % (kHeight - 40));
        std::copy(canvas.begin() + (y + 1) * kWidth, canvas.begin() + (y + 40) * kWidth, next.begin() + y * kWidth);
      } else if (kind == 4) {  // rows of noise: over the steps more than the kept rows hold
        const int y = static_cast<int>(random() % (kHeight - 250));
        for (size_t i = static_cast<size_t>(y) * kWidth; i < static_cast<size_t>(y + 250) * kWidth; ++i) {
          next[i] = random() & 0xFFFFFF;
        }
      } else {  // the first picture shown again: every row comes back
        next = start;
      }
      for (const std::vector<int>& b : ChangedBands(canvas, next)) {
        DrawCanvasRegion(p, next.data(), b[0], b[1], b[2], b[3]);
      }
      canvas = next;
      ASSERT_EQ(shown(), ScaledByTheTaps(p, canvas));
      if (step == 14 && size.external) {
        // Someone else drew in the memory: forgotten, a whole redraw mends it.
        std::fill(target.begin(), target.end(), 0x123456);
        ForgetDrawnRows(p);
        ClearOutsideCanvas(p);
        DrawCanvasRegion(p, canvas.data(), 0, 0, kWidth - 1, kHeight - 1);
        ASSERT_EQ(shown(), ScaledByTheTaps(p, canvas));
      }
    }
  }
}

}  // namespace
}  // namespace surface
