// Lines, boxes, pixels, viewport, window and images on the active page.
#include <cstdint>
#include <random>
#include <vector>

#include "surface/tests/graphics_fixture.h"

namespace surface {
namespace {

// Checks the drawing calls by running them on the fixture's surface and reading the active page
// back as pixel values, attribute counts and bounding boxes. Counts and bounds scan the whole
// page, so a table case that relies on them needs a blank page or colours nothing else has used.
// The viewport, window, foreground and last point live in the surface and carry over from one call
// to the next within a test, so the order of calls matters. Failed image puts are seen through the
// error numbers the fixture's handler collects.
TEST_F(GraphicsTest, LinesIncludeBothEndsAndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 10, 10, 10}, {10, 20, 50, 20}, {50, 20, 10, 20}, {30, 5, 30, 60},
                        {0, 0, 99, 99},   {99, 0, 0, 37},   {5, 80, 17, 3},   {600, 340, 20, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Reset();
    DrawLine(s_, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(Px(c.x1, c.y1), 9);
    EXPECT_EQ(Px(c.x2, c.y2), 9);
    // One pixel per step along the longer axis, plus the starting one: (99, 0) to (0, 37) moves 99
    // across and 37 down, giving 100 pixels.
    EXPECT_EQ(Count(9), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
    EXPECT_EQ(Bounds(9), (Box{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)}));
  }
}

// The 16-bit mask is read from its top bit down, one bit per pixel, then starts again. 0xC001 has
// bits 15, 14 and 0 set, which gives offsets 0, 1 and 15, then 16, 17 and 31, then 32. A 33-pixel
// line covers two full periods and the first bit of a third.
TEST_F(GraphicsTest, LineStyleMaskRepeatsFromBit15AndSkipsZeroBits) {
  struct Case {
    int style;
    std::vector<int> drawn;  // offsets along a 33-pixel line
  };
  const Case cases[] = {{0x8080, {0, 8, 16, 24, 32}}, {0x8000, {0, 16, 32}}, {0xC001, {0, 1, 15, 16, 17, 31, 32}}};
  for (const Case& c : cases) {
    Reset();
    // A background other than 0 shows the difference between a skipped pixel and one painted with
    // attribute 0.
    FillBox(s_, 0, 0, 639, 20, 2);
    DrawLine(s_, 100, 10, 132, 10, 14, c.style);  // rightwards
    DrawLine(s_, 300, 12, 300, 44, 14, c.style);  // downwards
    DrawLine(s_, 232, 5, 200, 5, 14, c.style);    // leftwards: the mask starts at the first point
    std::vector<int> right, down, left;
    for (int i = 0; i <= 32; ++i) {
      EXPECT_TRUE(Px(100 + i, 10) == 14 || Px(100 + i, 10) == 2);  // untouched pixels keep their attribute
      if (Px(100 + i, 10) == 14) right.push_back(i);
      if (Px(300, 12 + i) == 14) down.push_back(i);
      if (Px(232 - i, 5) == 14) left.push_back(i);
    }
    EXPECT_EQ(right, c.drawn) << std::hex << c.style;
    EXPECT_EQ(down, c.drawn) << std::hex << c.style;
    EXPECT_EQ(left, c.drawn) << std::hex << c.style;
  }
}

TEST_F(GraphicsTest, LineToStartsAtLastPointAndColourDefaultsToForeground) {
  s_.fg = 4;
  DrawLine(s_, 10, 10, 20, 10);
  DrawLineTo(s_, 20, 30);
  EXPECT_EQ(s_.last_x, 20);
  EXPECT_EQ(s_.last_y, 30);
  // The two lines share the corner (20, 10), so the second adds 20 new pixels rather than 21.
  EXPECT_EQ(Count(4), 11 + 20);
  EXPECT_EQ(Px(20, 30), 4);
  DrawLine(s_, 0, 0, 5, 0, 0x13);  // attributes are masked to 0-15
  EXPECT_EQ(Px(5, 0), 3);
}

TEST_F(GraphicsTest, LinesFarOffThePageAreClippedNotWalked) {
  DrawLine(s_, -1e7, 100, 1e7, 100, 5);
  // Counted before the next lines are drawn, since they may overwrite pixels of this one.
  EXPECT_EQ(Count(5), kWidth);
  DrawLine(s_, -1e300, 1e300, 1e300, -1e300, 6);  // absurd coordinates: clipped, no crash
  DrawLine(s_, 320, -1e9, 320, 1e9, 7);
  EXPECT_EQ(Count(7), kHeight);
  // Taken after the visible lines, so that it isolates the one line that touches no pixel.
  const uint64_t before = s_.generation;
  DrawLine(s_, -50, -5, 700, -5, 8);  // wholly outside: nothing changes, nothing reported
  EXPECT_EQ(s_.generation, before);
  EXPECT_EQ(Count(8), 0);
}

TEST_F(GraphicsTest, BoxesTakeCornersInAnyOrderWithEdgesIncluded) {
  DrawBox(s_, 20, 15, 10, 5, 3);  // 11 x 11
  // The outline of an 11 x 11 square is 4 * 11 pixels less the 4 corners counted twice.
  EXPECT_EQ(Count(3), 40);
  EXPECT_EQ(Bounds(3), (Box{10, 5, 20, 15}));
  EXPECT_EQ(Px(15, 10), 0);
  // The last point is the second corner as passed, not the larger one after sorting.
  EXPECT_EQ(s_.last_x, 10);
  EXPECT_EQ(s_.last_y, 5);
  FillBox(s_, 50, 40, 40, 45, 12);
  EXPECT_EQ(Count(12), 11 * 6);
  EXPECT_EQ(Bounds(12), (Box{40, 40, 50, 45}));
  FillBox(s_, -100, 340, 1000, 1000, 1);  // clipped to the page
  EXPECT_EQ(Count(1), kWidth * 10);
}

TEST_F(GraphicsTest, DrawingGoesToTheActivePageOnly) {
  s_.active_page = 1;
  FillBox(s_, 0, 0, 9, 9, 6);
  SetPixel(s_, 100, 100, 7);
  EXPECT_EQ(Count(6), 100);
  EXPECT_EQ(ReadPixel(s_, 100, 100), 7);
  // The fixture's helpers follow the active page, so page 0 has to be read directly.
  EXPECT_EQ(s_.pages[0], std::vector<uint8_t>(s_.pages[0].size(), 0));
}

TEST_F(GraphicsTest, ReadPixelIsMinusOneOutsidePageOrViewport) {
  SetPixel(s_, 639, 349, 21);  // masked to 5
  EXPECT_EQ(ReadPixel(s_, 639, 349), 5);
  EXPECT_EQ(s_.last_x, 639);
  for (auto [x, y] : {std::pair{640, 0}, {640, 100}, {-1, 0}, {0, -1}, {0, 350}}) EXPECT_EQ(ReadPixel(s_, x, y), -1);
  SetViewport(s_, 100, 50, 199, 99);
  EXPECT_EQ(ReadPixel(s_, 0, 0), 0);
  // Coordinates are now relative to the viewport: (99, 49) is its last pixel, page (199, 99),
  // while (100, 0) is page (200, 50), which exists but lies outside.
  EXPECT_EQ(ReadPixel(s_, 99, 49), 0);
  EXPECT_EQ(ReadPixel(s_, 100, 0), -1);
  EXPECT_EQ(ReadPixel(s_, 0, 50), -1);
  EXPECT_EQ(ReadPixel(s_, -1, 0), -1);
}

TEST_F(GraphicsTest, ViewportOffsetsClipsAndDrawsItsFillAndFrame) {
  SetViewport(s_, 199, 99, 100, 50, 1, 4);  // corners in any order
  EXPECT_EQ(Count(1), 100 * 50);
  // The frame runs one pixel outside the 100 x 50 area: two rows of 102 and two sides of 50.
  EXPECT_EQ(Count(4), 2 * 102 + 2 * 50);
  EXPECT_EQ(Bounds(4), (Box{99, 49, 200, 100}));
  SetPixel(s_, 0, 0, 9);
  EXPECT_EQ(Px(100, 50), 9);
  FillBox(s_, -10, -10, 1000, 1000, 2);
  EXPECT_EQ(Count(2), 100 * 50);
  EXPECT_EQ(Count(4), 2 * 102 + 2 * 50);  // the frame lies outside and survives
  ResetViewport(s_);
  SetPixel(s_, 0, 0, 9);
  EXPECT_EQ(Px(0, 0), 9);

  // A viewport at the page edge clips its frame to the page.
  Reset();
  SetViewport(s_, 0, 0, 9, 9, kOmitted, 4);
  // Only the right and bottom sides fit on the page: 10 pixels in column 10 and 11 in row 10,
  // corner included.
  EXPECT_EQ(Count(4), 21);
  EXPECT_EQ(Count(0), kWidth * kHeight - 21);
}

TEST_F(GraphicsTest, WindowMapsOntoTheViewportWithYUpOrDown) {
  struct Case {
    bool y_up;
    double x, y;
    int px, py;
  };
  // Viewport (100, 50)-(199, 99); window x 0..10, y -5..5.
  const Case cases[] = {
      {true, 0, -5, 100, 99},  {true, 10, 5, 199, 50},  {true, 5, 0, 150, 75},  {true, 0, 5, 100, 50},
      {false, 0, -5, 100, 50}, {false, 10, 5, 199, 99}, {false, 5, 0, 150, 75}, {false, 2.5, 2.5, 125, 87},
  };
  SetViewport(s_, 100, 50, 199, 99);
  for (const Case& c : cases) {
    SetWindow(s_, 0, -5, 10, 5, c.y_up);
    int px, py;
    MapPoint(s_, c.x, c.y, px, py);
    EXPECT_EQ(px, c.px) << c.y_up << " " << c.x << "," << c.y;
    EXPECT_EQ(py, c.py) << c.y_up << " " << c.x << "," << c.y;
  }

  // Drawing follows the mapping; a window of no height is ignored.
  SetWindow(s_, 0, -5, 10, 5, true);
  SetWindow(s_, 0, 1, 10, 1, false);
  DrawLine(s_, 0, 5, 10, 5, 3);
  // The line is on the top row only if the earlier y-up window is still in force; with y down, 5
  // would map to row 99.
  EXPECT_EQ(Bounds(3), (Box{100, 50, 199, 50}));
  ResetWindow(s_);
  ResetViewport(s_);
  int px, py;
  MapPoint(s_, 12.5, 7.4, px, py);
  EXPECT_EQ(px, 13);
  EXPECT_EQ(py, 7);
}

TEST_F(GraphicsTest, XorPutTwiceRestoresThePage) {
  std::mt19937 rng(7);
  for (uint8_t& p : Page()) p = static_cast<uint8_t>(rng() & 15);
  const std::vector<uint8_t> before = Page();
  Image cursor;
  CaptureImage(s_, 300, 200, 304, 204, cursor);
  // The 5 x 5 image goes to (0, 345), (13, 339) and (635, 28), so the first touches the bottom
  // edge and the last the right edge.
  for (int at : {0, 13, 635}) {
    PutImage(s_, at, 345 - at / 2, cursor, PutAction::Xor);
    EXPECT_NE(Page(), before);
    PutImage(s_, at, 345 - at / 2, cursor, PutAction::Xor);
    EXPECT_EQ(Page(), before);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GraphicsTest, PutCombinesEachStoredPixelWithThePage) {
  const Image image{2, 1, {6, 0}};
  struct Case {
    PutAction action;
    int result;  // page pixel 10 combined with stored 6
  };
  // In binary the page holds 1010 and the image 0110, so Xor gives 1100, Or 1110 and And 0010;
  // InvertedCopy ignores the page and stores 1001.
  const Case cases[] = {{PutAction::Xor, 12},
                        {PutAction::Copy, 6},
                        {PutAction::InvertedCopy, 9},
                        {PutAction::Or, 14},
                        {PutAction::And, 2}};
  for (const Case& c : cases) {
    // Lays the background again, because the previous case changed it.
    FillBox(s_, 0, 0, 9, 9, 10);
    PutImage(s_, 3, 4, image, c.action);
    EXPECT_EQ(Px(3, 4), c.result) << static_cast<int>(c.action);
    EXPECT_EQ(Px(2, 4), 10);
  }
}

TEST_F(GraphicsTest, CaptureTakesCornersInAnyOrderAndStaysOnThePage) {
  for (int x = 0; x < 8; ++x) Px(10 + x, 20) = static_cast<uint8_t>(x);
  Image image;
  CaptureImage(s_, 17, 21, 10, 20, image);
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 2);
  // Pixels are stored row by row from the top left: the ramp of row 20, then the blank row 21.
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
  CaptureImage(s_, 630, 340, 700, 400, image);
  EXPECT_EQ(image.width, 10);
  EXPECT_EQ(image.height, 10);
  // The image still holds the 10 x 10 capture, so an empty capture must also clear the old pixels.
  CaptureImage(s_, 700, 0, 800, 10, image);
  EXPECT_EQ(image.width * image.height, 0);
  EXPECT_TRUE(image.pixels.empty());
}

TEST_F(GraphicsTest, PutThatDoesNotFitReportsFiveAndChangesNothing) {
  FillBox(s_, 0, 0, 639, 349, 5);
  const Image image{5, 5, std::vector<uint8_t>(25, 15)};
  const std::vector<uint8_t> before = Page();
  // The near misses are one pixel too far: 636 + 5 passes the width of 640, and 346 + 5 the height
  // of 350.
  for (auto [x, y] : {std::pair{636, 0}, {-1, 0}, {0, 346}, {0, -1}, {100000, 100000}}) {
    errors_.clear();
    PutImage(s_, x, y, image, PutAction::Copy);
    EXPECT_EQ(errors_, std::vector<int>{err::kIllegalFunctionCall}) << x << "," << y;
  }
  // One byte fewer than 5 x 5 needs, at a position where the image would fit.
  const Image short_data{5, 5, std::vector<uint8_t>(24, 15)};
  errors_.clear();
  PutImage(s_, 10, 10, short_data, PutAction::Copy);
  EXPECT_EQ(errors_, std::vector<int>{err::kIllegalFunctionCall});

  // Inside a viewport the image must fit the viewport, in its own coordinates.
  SetViewport(s_, 100, 100, 109, 109);
  for (auto [x, y] : {std::pair{6, 0}, {0, 6}, {-1, 2}}) {
    errors_.clear();
    PutImage(s_, x, y, image, PutAction::Copy);
    EXPECT_EQ(errors_, std::vector<int>{err::kIllegalFunctionCall}) << x << "," << y;
  }
  // Compared once for all the refused puts, so it must come before the successful ones below.
  EXPECT_EQ(Page(), before);

  errors_.clear();
  PutImage(s_, 5, 5, image, PutAction::Copy);
  ResetViewport(s_);
  PutImage(s_, 635, 345, image, PutAction::Copy);
  EXPECT_TRUE(errors_.empty());
  // Both puts fit exactly: the first ends at the viewport's corner (109, 109), the second at the
  // page's. They do not overlap, hence 2 * 25 pixels.
  EXPECT_EQ(Bounds(15), (Box{105, 105, 639, 349}));
  EXPECT_EQ(Count(15), 50);
}

}  // namespace
}  // namespace surface
