// The item charts: bar extents and fills on both sides of the axis, the fill
// threshold, labels moved below and beside the bars, scale labels, the pie's
// slices, legend and total, and the line plot's markers.
#include "paint/graph/one_axis_charts.h"

#include <cmath>
#include <numbers>
#include <string>

#include "chart_fixture.h"

namespace paint_test {
namespace {

using paint::GraphData;

constexpr Rect kVerticalPlot = {100, 36, 625, 268};

TEST_F(ChartTest, VerticalBarOfFiveFillsItsExtentOverGridLinesAndScaleOneToFive) {
  ItemFill('C');
  paint::VerticalBarChart(s, Items({{"A", 5}}), patterns);
  const int left = Pixel(0, -0.1, 1.1, 100, 625), right = Pixel(0.8, -0.1, 1.1, 100, 625);
  EXPECT_EQ(left, 144);
  EXPECT_EQ(BoundsIn(9, kVerticalPlot), (Rect{left + 1, 37, right - 1, 267}));
  EXPECT_EQ(CountIn(9, {left + 1, 37, right - 1, 267}), (right - left - 1) * 231);
  EXPECT_EQ(Px(left, 150), 15);
  EXPECT_EQ(Px(right, 150), 15);
  for (int k = 0; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Px(100, Pixel(k, 5, 0, 36, 268)), 7) << "dotted grid line at " << k;
    const int label_y = static_cast<int>(std::floor(266 - 46.8 * k + 0.5));
    EXPECT_TRUE(GlyphAt(84, label_y, static_cast<char>('0' + k), 7));
  }
  EXPECT_TRUE(errors.empty());
}

// Values all 0 (only a data file can bring them) are scaled from 0 to .0001,
// as keyboard entry scales them, and their bars lie flat on the zero line.
TEST_F(ChartTest, ItemsAllZeroAreScaledAsKeyboardEntryScalesThem) {
  GraphData data = Items({{"A", 0}, {"B", 0}});
  paint::VerticalBarChart(s, data, patterns);
  EXPECT_TRUE(TextAt(52, 32, ".0001", 7));
  EXPECT_EQ(Px(Pixel(0.4, -0.1, 2.1, 100, 625), 268), 15);
  EXPECT_EQ(CountIn(15, {100, 36, 625, 266}), 0);
}

// Values 3 and -2: each bar's inside has the look of its sign, measured from
// the zero line, in tiles (patterns) or light blue and light red (colours).
struct SignCase {
  const char* name;
  Chart chart;
  char mode;
  Rect positive, negative;  // the bars' insides
  Rect negative_side;       // the plot beyond the zero line
};

int Look(char mode, bool positive, int x, int y) {
  if (mode != 'P') return positive ? 9 : 12;
  if (positive) return (y % 2 == 0 ? (x % 8) % 4 < 2 : (x % 8) % 4 >= 2) ? 3 : 0;
  return (y % 2 == 1 || x % 8 == 3 || x % 8 == 4) ? 4 : 0;
}

TEST_F(ChartTest, NegativeBarLiesBeyondTheZeroLineInItsOwnFill) {
  auto vx = [](double v) { return Pixel(v, -0.1, 2.1, 100, 625); };
  auto vy = [](double v) { return Pixel(v, 3, -2, 36, 268); };
  auto hx = [](double v) { return Pixel(v, -2, 3, 100, 600); };
  auto hy = [](double v) { return Pixel(v, -0.1, 2.1, 36, 300); };
  const Rect vertical_positive = {vx(0) + 1, vy(3) + 1, vx(0.8) - 1, vy(0) - 1};
  const Rect vertical_negative = {vx(1) + 1, vy(0) + 1, vx(1.8) - 1, vy(-2) - 1};
  const Rect horizontal_positive = {hx(0) + 1, hy(0) + 1, hx(3) - 1, hy(0.8) - 1};
  const Rect horizontal_negative = {hx(-2) + 1, hy(1) + 1, hx(0) - 1, hy(1.8) - 1};
  const SignCase cases[] = {
      {"vertical, patterns", paint::VerticalBarChart, 'P', vertical_positive, vertical_negative, {100, 36, 625, vy(0)}},
      {"vertical, colours", paint::VerticalBarChart, 'C', vertical_positive, vertical_negative, {100, 36, 625, vy(0)}},
      {"horizontal, patterns",
       paint::HorizontalBarChart,
       'P',
       horizontal_positive,
       horizontal_negative,
       {hx(0), 36, 600, 300}},
      {"horizontal, colours",
       paint::HorizontalBarChart,
       'C',
       horizontal_positive,
       horizontal_negative,
       {hx(0), 36, 600, 300}},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ItemFill(c.mode);
    c.chart(s, Items({{"UP", 3}, {"DOWN", -2}}), patterns);
    int wrong = 0;
    for (int y = c.positive.y1; y <= c.positive.y2; ++y)
      for (int x = c.positive.x1; x <= c.positive.x2; ++x) wrong += Px(x, y) != Look(c.mode, true, x, y);
    for (int y = c.negative.y1; y <= c.negative.y2; ++y)
      for (int x = c.negative.x1; x <= c.negative.x2; ++x) wrong += Px(x, y) != Look(c.mode, false, x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CountIn(c.mode == 'P' ? 4 : 12, c.negative_side), 0) << "negative fill on the positive side";
  }
}

TEST_F(ChartTest, BarAtMostAFiftiethOfTheSpanIsOutlinedButNotFilled) {
  const struct {
    float value;
    bool filled;
  } cases[] = {{2, false}, {2.5f, true}};  // span 100
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Reset();
    ItemFill('C');
    paint::VerticalBarChart(s, Items({{"BIG", 100}, {"SMALL", c.value}}), patterns);
    const int x = Pixel(1.4, -0.1, 2.1, 100, 625);
    EXPECT_EQ(Px(x, Pixel(c.value, 100, 0, 36, 268)), 15);
    EXPECT_EQ(Px(x, 266), c.filled ? 9 : 0);
  }
}

// A label of 12 characters: its first 10 read downwards under a vertical bar
// or a line-plot point, all 12 left of a horizontal bar and in the pie legend.
TEST_F(ChartTest, ItemLabelsAreMovedBelowOrBesideTheirItems) {
  const std::string label = "ABCDEFGHIJKL";
  const struct {
    const char* name;
    Chart chart;
    int x, y, dx, dy;
    size_t shown;
    int attr;
  } cases[] = {
      {"vertical bars", paint::VerticalBarChart, 235, 270, 0, 8, 10, 7},
      {"line plot", paint::LinePlot, 337, 270, 0, 8, 10, 15},
      {"horizontal bars", paint::HorizontalBarChart, 2, 163, 8, 0, 12, 7},
      {"pie legend", paint::PieChart, 8, 167, 8, 0, 12, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.chart(s, Items({{label, 1}}), patterns);
    for (size_t k = 0; k < c.shown; ++k) {
      const int step = static_cast<int>(k);
      EXPECT_TRUE(GlyphAt(c.x + c.dx * step, c.y + c.dy * step, label[k], c.attr)) << "character " << k;
    }
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(ChartTest, HorizontalScaleLabelsAreCentredUnderTheSteps) {
  paint::HorizontalBarChart(s, Items({{"A", 50}}), patterns);
  for (int k = 1; k <= 5; ++k) {
    const std::string text = " " + std::to_string(10 * k);
    EXPECT_TRUE(TextAt(99 + 100 * k - 4 * static_cast<int>(text.size()), 305 + 1, text, 7)) << k;
  }
  EXPECT_TRUE(GlyphAt(52 + 64, 306, '0', 7));
}

const Rect kPieArea = {290, 0, 639, 349};

TEST_F(ChartTest, PieSlicesRunCounterClockwiseFromTheRightWithLegendAndTotal) {
  ItemFill('C');
  paint::PieChart(s, Items({{"A", 1}, {"B", 1}, {"C", 2}}), patterns);
  const Rect first = BoundsIn(1, kPieArea), second = BoundsIn(2, kPieArea), third = BoundsIn(3, kPieArea);
  EXPECT_GT(first.x1, 460);  // upper right quarter, reaching the right edge
  EXPECT_LT(first.y2, 190);
  EXPECT_GT(first.x2, 600);
  EXPECT_LT(second.x2, 460);  // upper left quarter
  EXPECT_LT(second.y2, 190);
  EXPECT_GT(third.y1, 190);  // lower half
  EXPECT_LT(third.x1, 460);
  EXPECT_GT(third.x2, 460);
  // Legend rows 12 pixels apart from y0 + 12 = 154: the value ending in
  // column 23 and a swatch filled as the slice is; then the total.
  const char values[] = {'1', '1', '2'};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(GlyphAt(176, 155 + 12 * i, values[i], 7));
    EXPECT_EQ(Px(215, 160 + 12 * i), i + 1);
    EXPECT_EQ(Px(200, 160 + 12 * i), 7);
  }
  EXPECT_TRUE(TextAt(32, 198, "TOTAL:", 7));
  EXPECT_TRUE(TextAt(168, 198, " 4", 7));
}

TEST_F(ChartTest, NegativePieValueSizesItsSliceByMagnitudeAndCountsWithItsSign) {
  ItemFill('C');
  paint::PieChart(s, Items({{"A", 2}, {"B", -1}, {"C", 1}}), patterns);
  const Rect second = BoundsIn(2, kPieArea), third = BoundsIn(3, kPieArea);
  EXPECT_LT(second.x2, 460);  // lower left quarter
  EXPECT_GT(second.y1, 190);
  EXPECT_GT(third.x1, 460);  // lower right quarter
  EXPECT_GT(third.y1, 190);
  EXPECT_TRUE(TextAt(168, 167, "-1", 7));
  EXPECT_TRUE(TextAt(168, 198, " 2", 7));
}

TEST_F(ChartTest, PieSlicesTakeThePatternSetTilesInPatternsMode) {
  ItemFill('P');
  paint::PieChart(s, Items({{"A", 1}, {"B", 1}, {"C", 2}}), patterns);
  const double m = std::numbers::pi / 4;
  const int cx = static_cast<int>(460 + 137 * std::cos(m)), cy = static_cast<int>(190 - 100 * std::sin(m));
  int wrong = 0;
  for (int y = cy - 3; y <= cy + 3; ++y)
    for (int x = cx - 4; x <= cx + 4; ++x) wrong += Px(x, y) != TileAttr(patterns.tiles[0], x, y);
  EXPECT_EQ(wrong, 0);
  // The third item's swatch is filled where the legend row is composed (its
  // top at y 7) and moved to y 178, so its tile keeps that anchoring.
  for (int y = 180; y <= 186; ++y)
    for (int x = 205; x <= 225; ++x) wrong += Px(x, y) != TileAttr(patterns.tiles[2], x, y - (178 - 7));
  EXPECT_EQ(wrong, 0);
}

// A slice narrower than the nudge its start gets stays a sliver: its outline
// must not wrap round into a second circle that cuts the large slice's fill.
TEST_F(ChartTest, SliverSliceDoesNotWrapRoundThePie) {
  ItemFill('C');
  paint::PieChart(s, Items({{"MOST", 1000000}, {"TINY", 1}}), patterns);
  EXPECT_EQ(Px(310, 190), 1);
  EXPECT_EQ(Px(323, 190), 1);
}

TEST_F(ChartTest, LinePlotMarksItemsAboveAndBelowZeroAndJoinsThem) {
  paint::LinePlot(s, Items({{"A", 2}, {"B", -1}}), patterns);
  auto x = [](double v) { return Pixel(v, -0.2, 2.2, 100, 625); };
  auto y = [](double v) { return Pixel(v, 2 + 3.0 / 45, -1 - 3.0 / 45, 36, 268); };
  EXPECT_EQ(Px(x(0.5), y(2)), 3);
  EXPECT_EQ(Px(x(1.5), y(-1)), 4);
  EXPECT_GT(CountIn(5, kVerticalPlot), 50);
  EXPECT_EQ(CountIn(5, {100, 36, x(0.5) - 3, 268}), 0) << "the line starts at the first item";
}

}  // namespace
}  // namespace paint_test
