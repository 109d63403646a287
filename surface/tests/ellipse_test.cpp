// Circles, ellipses and arcs: extents, closed outlines, arc ranges and radius lines.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "surface/tests/graphics_fixture.h"

namespace surface {
namespace {

constexpr double kPi = std::numbers::pi;

TEST_F(GraphicsTest, EllipseExtentsFollowRadiusAndAspect) {
  struct Case {
    double radius, aspect;
    int rx, ry;
  };
  const Case cases[] = {
      {100, kDefaultAspect, 100, 73},  // a circle that looks round: 100 across, about 73 up and down
      {100, 0.5, 100, 50},
      {60, 1, 60, 60},
      {50, 2, 25, 50},
      {100, 0.05, 100, 5},
      {100, 0.01, 100, 1},  // so flat that the tips need closing
      {5, 20, 0, 5},
      {0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " aspect " << c.aspect);
    Reset();
    const uint64_t generation = s_.generation;
    DrawEllipse(s_, 320, 175, c.radius, 14, kNoAngle, kNoAngle, c.aspect);
    EXPECT_EQ(s_.generation, generation + 1);
    EXPECT_EQ(Bounds(14), (Box{320 - c.rx, 175 - c.ry, 320 + c.rx, 175 + c.ry}));
    // The outline is closed: a fill from the centre stays inside it.
    FloodFill(s_, 320, 175, 14);
    EXPECT_EQ(Px(0, 0), 0);
    EXPECT_EQ(Bounds(14), (Box{320 - c.rx, 175 - c.ry, 320 + c.rx, 175 + c.ry}));
  }
  EXPECT_EQ(s_.last_x, 320);
  EXPECT_EQ(s_.last_y, 175);

  // The omitted aspect is the default one; the colour defaults to the foreground.
  Reset();
  s_.fg = 6;
  DrawEllipse(s_, 320, 175, 100);
  EXPECT_EQ(Bounds(6), (Box{220, 102, 420, 248}));
}

// Draws the full circle of radius 100 at (320, 175) on page 1 and the arc on
// page 0, and checks that the arc is the part of the circle that `keep` selects
// (dx right, dy up from the centre), plus the pixels of `extra`.
class ArcTest : public GraphicsTest {
 protected:
  void ExpectArc(double start, double end, const std::function<bool(int, int)>& keep,
                 const std::function<bool(int, int)>& extra) {
    s_.active_page = 1;
    DrawEllipse(s_, 320, 175, 100, 9, kNoAngle, kNoAngle, 1);
    s_.active_page = 0;
    DrawEllipse(s_, 320, 175, 100, 9, start, end, 1);
    int wrong = 0, drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int dx = x - 320, dy = 175 - y;
        const bool on_circle = s_.pages[1][static_cast<size_t>(y) * kWidth + x] == 9;
        const bool want = (on_circle && keep(dx, dy)) || extra(dx, dy);
        wrong += want != (Px(x, y) == 9);
        drawn += Px(x, y) == 9;
      }
    }
    EXPECT_EQ(wrong, 0) << "start " << start << " end " << end;
    EXPECT_GT(drawn, 100);
  }
};

auto None = [](int, int) { return false; };

TEST_F(ArcTest, QuarterFromRightToTop) {
  ExpectArc(
      0, kPi / 2, [](int dx, int dy) { return dx >= 0 && dy >= 0; }, None);
}

TEST_F(ArcTest, EndBeforeStartWrapsPastZero) {
  ExpectArc(
      3 * kPi / 2, kPi / 2, [](int dx, int) { return dx >= 0; }, None);
}

TEST_F(ArcTest, NegativeStartDrawsItsRadiusLine) {
  // Degrees turned into radians with 3.14159, as the paint program does: -90 to 0
  // is the three-quarter arc from the top round the left to the right, with a
  // line from the centre up to the top.
  ExpectArc(
      -90 * 3.14159 / 180, 0, [](int dx, int dy) { return dx <= 0 || dy <= 0; },
      [](int dx, int dy) { return dx == 0 && dy >= 0 && dy <= 100; });
}

TEST_F(ArcTest, NegativeEndDrawsItsRadiusLine) {
  ExpectArc(
      kPi, -3 * kPi / 2, [](int dx, int dy) { return dx <= 0 && dy <= 0; },
      [](int dx, int dy) { return dx == 0 && dy <= 0 && dy >= -100; });
}

TEST_F(GraphicsTest, PieWedgesAreClosedAndHoldTheirShareOfTheArea) {
  // Slices drawn and filled as the chart does: each moved 10 pixels out along
  // its middle angle, closed by the radius lines of its negative angles.
  const double edges[] = {0, 2, 4.5, 2 * 3.14159265f};
  for (int i = 1; i <= 3; ++i) {
    const double m = (edges[i - 1] + edges[i]) / 2;
    DrawEllipse(s_, 460 + 10 * std::cos(m), 190 - 10 * std::sin(m), 150, 7, -(edges[i - 1] + 0.0002), -edges[i], 0.73);
  }
  for (int i = 1; i <= 3; ++i) {
    const double m = (edges[i - 1] + edges[i]) / 2;
    FloodFill(s_, 460 + 137 * std::cos(m), 190 - 100 * std::sin(m), i, 7);
  }
  EXPECT_EQ(Px(0, 0), 0);
  for (int i = 1; i <= 3; ++i) {
    const double sector = 0.5 * 150 * 110 * (edges[i] - edges[i - 1]);  // y-radius 109.5 rounds to 110
    EXPECT_GT(Count(i), 0.9 * sector) << "slice " << i;
    EXPECT_LT(Count(i), 1.0 * sector) << "slice " << i;
  }
}

TEST_F(GraphicsTest, EllipseInWindowScalesRadiusByTheWindowsXScale) {
  SetWindow(s_, 0, 0, 319.5, 349, false);  // two pixels per unit across, one down
  DrawEllipse(s_, 100, 175, 50, 5, kNoAngle, kNoAngle, 1);
  EXPECT_EQ(Bounds(5), (Box{100, 75, 300, 275}));
  EXPECT_EQ(s_.last_x, 100);
}

TEST_F(GraphicsTest, EllipseWithAbsurdArgumentsIsClippedAndReturns) {
  DrawEllipse(s_, 320, 175, 1e12, 3);
  DrawEllipse(s_, 320, 175, NAN, 3, NAN, NAN, NAN);
  DrawEllipse(s_, 1e300, -1e300, 50, 3, 1, -2, 0.5);
  DrawEllipse(s_, 320, 175, 50, 3, 1e20, -7, INFINITY);
  DrawEllipse(s_, 320, 175, 16383 + 120, 4, kNoAngle, kNoAngle, 1);  // at the largest radius, clipped away
  EXPECT_EQ(Count(4), 0);
  EXPECT_LT(Count(3), 400);
}

}  // namespace
}  // namespace surface
