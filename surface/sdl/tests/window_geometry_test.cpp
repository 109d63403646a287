#include "surface/sdl/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace surface {
namespace {

TEST(WindowGeometry, CanvasKeepsItsShapeWithBars) {
  const struct {
    int w, h;
    bool square;
    CanvasRect want;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},
      {1280, 960, false, {0, 0, 1280, 960}},
      {1000, 480, false, {180, 0, 640, 480}},
      {640, 600, false, {0, 60, 640, 480}},
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {1280, 700, true, {0, 0, 1280, 700}},
      {1280, 960, true, {0, 130, 1280, 700}},
      {1, 1, false, {0, 0, 1, 1}},
      {0, 0, false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const CanvasRect r = FitCanvas(c.w, c.h, c.square);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(WindowGeometry, StartSizeIsTheLargestThatFitsOrTheScaleAskedFor) {
  const struct {
    int requested, avail_w, avail_h;
    bool square;
    int w, h;
    bool clamped;
  } cases[] = {
      // The largest of the shape, between whole multiples too.
      {0, 1366, 768, false, 1024, 768, false},
      {0, 1920, 1080, false, 1440, 1080, false},
      {0, 1280, 1024, false, 1280, 960, false},
      {0, 2560, 1440, false, 1920, 1440, false},
      {0, 1366, 740, false, 987, 740, false},  // a screen less a title bar
      {0, 1920, 1080, true, 1920, 1050, false},
      {0, 1366, 768, true, 1366, 747, false},
      // Never below the canvas at 1x, the smallest the window may be.
      {0, 600, 400, false, 640, 480, false},
      {0, 800, 300, true, 640, 350, false},
      // A scale asked for is exact while it fits, else the largest that fits.
      {1, 1366, 768, false, 640, 480, false},
      {2, 1280, 960, false, 1280, 960, false},
      {3, 1920, 1080, true, 1920, 1050, false},
      {3, 1366, 768, false, 1024, 768, true},
      {16, 1920, 1080, false, 1440, 1080, true},
      {2, 1000, 600, false, 800, 600, true},
  };
  for (const auto& c : cases) {
    const StartSize size = StartWindowSize(c.requested, c.avail_w, c.avail_h, c.square);
    SCOPED_TRACE(testing::Message() << c.requested << "x on " << c.avail_w << "x" << c.avail_h
                                    << (c.square ? " 1:1" : ""));
    EXPECT_EQ(size.w, c.w);
    EXPECT_EQ(size.h, c.h);
    EXPECT_EQ(size.clamped, c.clamped);
  }
}

TEST(WindowGeometry, WholeMultiplesCopyEachCanvasPixel) {
  for (const auto& [source, out] : {std::pair{640, 640}, {640, 1280}, {350, 700}, {350, 1050}}) {
    const std::vector<AxisTap> taps = SharpAxisTaps(source, out);
    ASSERT_EQ(taps.size(), static_cast<size_t>(out));
    for (int o = 0; o < out; ++o) {
      const AxisTap& t = taps[static_cast<size_t>(o)];
      EXPECT_EQ(t.first, o / (out / source)) << source << "->" << out << " at " << o;
      EXPECT_EQ(t.second, t.first);
      EXPECT_EQ(t.weight, 0);
    }
  }
}

TEST(WindowGeometry, BetweenWholeMultiplesEveryCanvasPixelCoversTheSameWidth) {
  // Heights of 4:3 windows (350 rows) and widths (640 columns) that fall between multiples.
  for (const auto& [source, out] : {std::pair{350, 480},
                                    {350, 720},
                                    {350, 768},
                                    {350, 960},
                                    {350, 1080},
                                    {640, 960},
                                    {640, 1024},
                                    {640, 1366},
                                    {640, 1440},
                                    {350, 747}}) {
    SCOPED_TRACE(testing::Message() << source << " -> " << out);
    const std::vector<AxisTap> taps = SharpAxisTaps(source, out);
    ASSERT_EQ(taps.size(), static_cast<size_t>(out));
    std::vector<double> cover(static_cast<size_t>(source));
    std::vector<int> mixed_at(static_cast<size_t>(source));
    int previous = 0;
    for (const AxisTap& t : taps) {
      ASSERT_GE(t.first, previous);
      ASSERT_LT(t.first, source);
      previous = t.first;
      // Only neighbours mix, and a mix has a weight of its own.
      if (t.second == t.first) {
        EXPECT_EQ(t.weight, 0);
      } else {
        ASSERT_EQ(t.second, t.first + 1);
        EXPECT_GT(t.weight, 0);
        EXPECT_LT(t.weight, 256);
        ++mixed_at[static_cast<size_t>(t.first)];
      }
      cover[static_cast<size_t>(t.first)] += (256 - t.weight) / 256.0;
      cover[static_cast<size_t>(t.second)] += t.weight / 256.0;
    }
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().second, source - 1);
    // Sharp: at most one output pixel on each edge between canvas pixels mixes them.
    for (int k = 0; k < source; ++k) EXPECT_LE(mixed_at[static_cast<size_t>(k)], 1) << "edge after " << k;
    // Even: copying alone makes some pixels a whole output pixel wider than
    // others (rows 2 and 3 pixels tall); here each covers out / source closely.
    const double width = static_cast<double>(out) / source;
    for (int k = 1; k + 1 < source; ++k) {
      EXPECT_NEAR(cover[static_cast<size_t>(k)], width, 0.3) << "canvas pixel " << k;
    }
  }
}

}  // namespace
}  // namespace surface
