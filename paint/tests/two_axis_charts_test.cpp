// The grid charts: grouped bar geometry and series fills, negative bars, group
// labels and legends, the line plot's series styles, the size check of the
// flat charts, and the 3-d chart's size classes, names, scale and note.
#include "paint/graph/two_axis_charts.h"

#include <string>

#include "chart_fixture.h"

namespace paint_test {
namespace {

constexpr Rect kGroupedVerticalPlot = {81, 56, 600, 277};
constexpr Rect kGroupedHorizontalPlot = {100, 35, 590, 290};
constexpr Rect k3dPlot = {96, 58, 566, 299};

// Values 1, 2 / 3, 4: bars 110 wide, groups 116 / 3 apart, from x = 96.
TEST_F(ChartTest, GroupedVerticalBarsStandSideBySideInGroupsWithSeriesFills) {
  for (char mode : {'C', 'P'}) {
    SCOPED_TRACE(mode);
    Reset();
    GridFill(mode);
    paint::GroupedVerticalBarChart(s, Grid(2, 2, [](int i, int j) { return 2.0f * (i - 1) + j; }), patterns);
    auto x = [](double v) { return Pixel(v, 96, 650, 81, 600); };
    const int mid = Pixel(0.5, 4, 0, 56, 277);
    const double a = 116.0 / 3, b = 110;
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 2; ++j) {
        SCOPED_TRACE(::testing::Message() << "bar " << i << "," << j);
        const double left = 96 + i * a + ((i - 1) * 2 + (j - 1)) * b;
        EXPECT_EQ(Px(x(left), mid), 7);
        EXPECT_EQ(Px(x(left + b), mid), 7);
        const int cx = x(left + b / 2);
        EXPECT_EQ(Px(cx, mid), mode == 'C' ? j : TileAttr(patterns.tiles[j - 1], cx, mid));
      }
    }
    // The gap between the groups is empty, and so is the room before the first.
    EXPECT_EQ(CountIn(7, {x(96 + a + 2 * b) + 1, mid, x(96 + 2 * a + 2 * b) - 1, mid}), 0);
    EXPECT_EQ(CountIn(7, {81, mid, x(96 + a) - 1, mid}), 0);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(ChartTest, GridAllZeroIsScaledFromZeroToATenThousandth) {
  paint::GroupedVerticalBarChart(s, Grid(2, 2, [](int, int) { return 0.0f; }), patterns);
  EXPECT_TRUE(TextAt(40, 53, ".0001", 2));
  EXPECT_GT(CountIn(7, {81, 276, 600, 277}), 400) << "the flat bars on the zero line";
}

TEST_F(ChartTest, GroupedNegativeBarLiesBeyondTheZeroLine) {
  GridFill('C');
  const auto data = Grid(1, 2, [](int, int j) { return j == 1 ? 3.0f : -2.0f; });
  paint::GroupedVerticalBarChart(s, data, patterns);
  const int zero_y = Pixel(0, 3, -2, 56, 277);
  EXPECT_LT(BoundsIn(1, kGroupedVerticalPlot).y2, zero_y);
  EXPECT_GT(BoundsIn(2, kGroupedVerticalPlot).y1, zero_y);
  Reset();
  GridFill('C');
  paint::GroupedHorizontalBarChart(s, data, patterns);
  const int zero_x = Pixel(0, -2, 3, 100, 590);
  EXPECT_GT(BoundsIn(1, kGroupedHorizontalPlot).x1, zero_x);
  EXPECT_LT(BoundsIn(2, kGroupedHorizontalPlot).x2, zero_x);
}

// Two X values "1989", "1990" and two series, the second named with 11
// characters, of which the legend shows the last 10.
TEST_F(ChartTest, GroupLabelsAndLegendOfTheGroupedBars) {
  const struct {
    const char* name;
    Chart chart;
    int label_x[2], label_y[2];
  } cases[] = {
      {"vertical", paint::GroupedVerticalBarChart, {194, 454}, {280, 280}},
      {"horizontal", paint::GroupedHorizontalBarChart, {64, 64}, {96, 223}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    GridFill('C');
    auto data = Grid(2, 2, [](int, int) { return 1.0f; });
    data.x_names[0] = "1989";
    data.x_names[1] = "1990";
    data.y_names[0] = "NORTH";
    data.y_names[1] = "XYSOUTHWIND";
    c.chart(s, data, patterns);
    EXPECT_TRUE(TextAt(c.label_x[0], c.label_y[0], "1989", 7));
    EXPECT_TRUE(TextAt(c.label_x[1], c.label_y[1], "1990", 7));
    EXPECT_TRUE(TextAt(240, 307, "NORTH", 7));
    EXPECT_TRUE(TextAt(320, 307, "YSOUTHWIND", 7));
    for (int j = 1; j <= 2; ++j) {
      const int x = 240 + 80 * (j - 1);
      EXPECT_EQ(Px(x, 328), 7);
      EXPECT_EQ(Px(x + 75, 328), 7);
      EXPECT_EQ(Px(x + 40, 328), j);
    }
  }
}

// Eight series of constant values 1 to 8: series j's markers and line in
// attribute j, its legend line in the style of its number.
TEST_F(ChartTest, SeriesLinePlotDrawsEachSeriesInItsAttributeAndStyle) {
  const int styles[8] = {0xF0F0, 0xCCCC, 0xE2E2, 0x8CEF, 0xE6E6, 0x5656, 0xFFF0, 0x6666};
  auto data = Grid(2, 8, [](int, int j) { return static_cast<float>(j); });
  for (int j = 0; j < 8; ++j) data.y_names[j] = "SERIES" + std::to_string(j + 1) + "XYZ";
  paint::SeriesLinePlot(s, data, patterns);
  auto x = [](double v) { return Pixel(v, 0, 2, 81, 600); };
  for (int j = 1; j <= 8; ++j) {
    SCOPED_TRACE(j);
    const int y = Pixel(j, 8 + 8.0 / 45, -8.0 / 45, 56, 277);
    EXPECT_EQ(Px(x(0.5), y - 2), j) << "marker";
    EXPECT_EQ(Px(x(1.5), y + 2), j) << "marker";
    const Rect between = {x(0.5) + 4, y, x(1.5) - 4, y};
    EXPECT_GT(CountIn(j, between), 0);
    int foreign = 0;  // anything but the line, the gaps in its style and a dotted grid line
    for (int p = between.x1; p <= between.x2; ++p) foreign += Px(p, y) != 0 && Px(p, y) != 7 && Px(p, y) != j;
    EXPECT_EQ(foreign, 0);
    const int left = 80 * (j - 1);
    EXPECT_TRUE(TextAt(left, 307, data.y_names[j - 1].substr(0, 9), 15)) << "the first 9 characters";
    EXPECT_EQ(Px(left + 37, 323), j) << "marker sample";
    int wrong = 0;
    for (int p = 0; p <= 75; ++p) {
      if (p >= 35 && p <= 39) continue;
      wrong += Px(left + p, 325) != (((styles[j - 1] >> (15 - p % 16)) & 1) ? j : 0);
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ChartTest, FlatGridChartsRefuseMoreThanEightValuesWithoutDrawing) {
  const std::string message = "Too many variables defined for this type of graph.  Strike any key to continue.";
  const Chart charts[] = {paint::GroupedVerticalBarChart, paint::GroupedHorizontalBarChart, paint::SeriesLinePlot};
  for (auto [xs, ys] : {std::pair{9, 2}, std::pair{2, 9}}) {
    for (Chart chart : charts) {
      SCOPED_TRACE(::testing::Message() << xs << " x " << ys);
      Reset();
      surface::FillBox(s, 300, 200, 310, 210, 5);
      s.keys.push_back("a");
      chart(s,
            Grid(
                xs, ys, [](int, int) { return 1.0f; }, "TITLE"),
            patterns);
      EXPECT_EQ(RowText(1), message + " ");
      EXPECT_TRUE(s.keys.empty()) << "the key is taken";
      EXPECT_EQ(Px(305, 205), 5) << "the page is not cleared";
    }
  }
  Reset();
  surface::FillBox(s, 300, 200, 310, 210, 5);
  paint::ThreeDBarChart(s, Grid(9, 2, [](int, int) { return 1.0f; }), patterns);
  EXPECT_NE(Px(305, 205), 5) << "the 3-d chart draws any size";
}

// One negative value at the front cell; the size class shows in the floor's
// outline and dots and in the colour of the negative block's sides.
TEST_F(ChartTest, ThreeDChartSizeClasses) {
  const struct {
    int xs, ys;
    bool outline, dots, red_sides;
  } cases[] = {
      {3, 3, true, true, true},      // class C
      {5, 5, true, true, false},     // class B
      {7, 6, true, false, false},    // class B, too many cells for the dots
      {9, 2, false, false, false},   // class A
      {20, 20, false, false, false}  // class A
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xs << " x " << c.ys);
    Reset();
    const int xs = c.xs, ys = c.ys;
    paint::ThreeDBarChart(s, Grid(xs, ys, [&](int i, int j) { return i == xs && j == ys ? -1.0f : 1.0f; }), patterns);
    // Around the middle of the floor's front-right edge.
    const int ex = Pixel(0.5, -1.2, 1.2, 96, 566), ey = Pixel(-1.5, 2, -2, 58, 299);
    EXPECT_EQ(CountIn(3, {ex - 1, ey - 1, ex + 1, ey + 1}) > 0, c.outline);
    EXPECT_EQ(CountIn(8, k3dPlot) > 0, c.dots);
    EXPECT_EQ(CountIn(4, k3dPlot) > 0, c.red_sides);
    EXPECT_GT(CountIn(12, k3dPlot), 0) << "the negative block's top";
    EXPECT_EQ(RowText(43).substr(20, 39), "NOTE: Red Bars Indicate Negative Values");
    EXPECT_EQ(surface::ReadScreenChar(s, 43, 21, true), 12);
    EXPECT_EQ(CountIn(0, {0, 0, 639, 7}), 640 * 8) << "the status line is cleared";
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(ChartTest, ThreeDChartNamesItsEdgesAndScale) {
  auto data = Grid(1, 1, [](int, int) { return 1.0f; });
  data.y_names[0] = "AB";
  data.x_names[0] = "CD";
  paint::ThreeDBarChart(s, data, patterns);
  // Series names slope down to the left from their last character, X names
  // down to the right from their first.
  EXPECT_TRUE(GlyphAt(224, 271, 'B', 3));
  EXPECT_TRUE(GlyphAt(216, 274, 'A', 3));
  EXPECT_TRUE(GlyphAt(439, 271, 'C', 3));
  EXPECT_TRUE(GlyphAt(447, 274, 'D', 3));
  EXPECT_TRUE(GlyphAt(88, 127, '1', 3));
  EXPECT_TRUE(TextAt(80, 153, ".8", 3));
  EXPECT_TRUE(TextAt(80, 226, ".2", 3));
  EXPECT_EQ(RowText(43), std::string(80, ' ')) << "no note without negative values";
}

}  // namespace
}  // namespace paint_test
