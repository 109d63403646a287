#include "surface/sdl/window_geometry.h"

#include <gtest/gtest.h>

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

TEST(WindowGeometry, StartScaleIsTheLargestWholeMultipleThatFits) {
  const struct {
    int requested, screen_w, screen_h;
    bool square;
    int want;
  } cases[] = {
      {0, 1920, 1080, false, 2}, {0, 2560, 1440, false, 3}, {0, 1280, 960, false, 2}, {0, 1024, 768, false, 1},
      {0, 600, 400, false, 1},   {0, 1920, 1080, true, 3},  {3, 1024, 768, false, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartScale(c.requested, c.screen_w, c.screen_h, c.square), c.want) << c.screen_w << "x" << c.screen_h;
  }
}

}  // namespace
}  // namespace surface
