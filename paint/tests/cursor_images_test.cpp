// The cursor and marker images start-up draws and captures for later commands.
#include <gtest/gtest.h>

#include <functional>

#include "paint/core/startup.h"
#include "paint/paint_state.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

TEST(StartUp, CapturesEachImageAtItsSizeAndColours) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::AttachHeadless(s, surface::HeadlessConfig{});
  paint::PaintState p;
  // A macro on the command line skips the title screen, so no key is needed.
  paint::StartUp(s, p, "  NOSUCH.MAC");
  EXPECT_EQ(p.macro.name, "NOSUCH.MAC");

  struct Expected {
    const char* name;
    const surface::Image& image;
    int width;
    int height;
    std::function<int(int, int)> attr;
  };
  const auto cross = [](int x, int y) { return x == 2 && y == 2 ? 14 : (x == y || x == 4 - y) ? 11 : 0; };
  const auto frame = [](int x, int y) { return x == 0 || y == 0 || x == 25 || y == 25 ? 3 : 0; };
  const Expected table[] = {
      {"menu highlight", p.images.menu_highlight, 88, 8, [](int, int) { return 7; }},
      {"pen cursor", p.images.pen_cursor, 5, 5, cross},
      {"vertical strip", p.images.vertical_strip, 8, 342, [](int, int) { return 15; }},
      {"status bar", p.images.status_bar, 640, 8, [](int, int) { return 15; }},
      {"cell frame", p.images.cell_frame, 26, 26, frame},
      {"field cursor", p.images.field_cursor, 8, 8, [](int, int) { return 7; }},
  };
  for (const Expected& e : table) {
    ASSERT_EQ(e.image.width, e.width) << e.name;
    ASSERT_EQ(e.image.height, e.height) << e.name;
    ASSERT_EQ(e.image.pixels.size(), static_cast<size_t>(e.width * e.height)) << e.name;
    int wrong = 0;
    for (int y = 0; y < e.height; ++y) {
      for (int x = 0; x < e.width; ++x) wrong += e.image.pixels[static_cast<size_t>(y * e.width + x)] != e.attr(x, y);
    }
    EXPECT_EQ(wrong, 0) << e.name;
  }
  // The page they were drawn on is clear again, but for the pen cursor at (320, 180).
  int lit = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) lit += surface::ReadPixel(s, x, y) != 0;
  }
  EXPECT_EQ(lit, 9);
  EXPECT_EQ(surface::ReadPixel(s, 322, 182), 14);
}

}  // namespace
}  // namespace paint_test
