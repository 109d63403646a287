// What every chart shares: the frame in the ChartBorder attribute, the title
// box, and a sane, repeatable picture from any data the record can hold.
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "paint/graph/chart_labels.h"
#include "paint/graph/one_axis_charts.h"
#include "paint/graph/two_axis_charts.h"

namespace paint_test {
namespace {

// Tells which data a chart draws from. The tests' expectations depend on FlatGrid alone: those
// charts draw no box for a blank title and answer a grid over 8 x 8 with a message.
enum class Kind { Items, FlatGrid, Grid3d };

struct ChartRow {
  const char* name;
  Chart chart;
  Kind kind;
  // The text row, counted from 1, of the box's top edge; the title itself stands one row lower.
  int title_row;
  int title_colour;
  Rect plot;  // the viewport the frame surrounds (none for the pie and the 3-d chart)
};

// Empty braces leave the plot at Rect's defaults, where x2 = -1 lies left of x1, so Empty() holds
// and the frame test passes over that chart.
const ChartRow kCharts[] = {
    {"vertical bars", paint::VerticalBarChart, Kind::Items, 2, 11, {100, 36, 625, 268}},
    {"horizontal bars", paint::HorizontalBarChart, Kind::Items, 2, 11, {100, 36, 600, 300}},
    {"line plot", paint::LinePlot, Kind::Items, 2, 11, {100, 36, 625, 268}},
    {"pie chart", paint::PieChart, Kind::Items, 3, 11, {}},
    {"grouped vertical bars", paint::GroupedVerticalBarChart, Kind::FlatGrid, 3, 7, {81, 56, 600, 277}},
    {"grouped horizontal bars", paint::GroupedHorizontalBarChart, Kind::FlatGrid, 2, 7, {100, 35, 590, 290}},
    {"series line plot", paint::SeriesLinePlot, Kind::FlatGrid, 3, 14, {81, 56, 600, 277}},
    {"3-d bars", paint::ThreeDBarChart, Kind::Grid3d, 4, 14, {}},
};

// Three items and a 3 x 3 grid, with both signs.
paint::GraphData SmallData(const std::string& title) {
  // One record carries both items and a grid, so every chart in the table can draw from it. The
  // title comes with the items; from the grid record just the counts and cells are taken.
  paint::GraphData d = Items({{"A", 3}, {"B", -1}, {"C", 2}}, title);
  const paint::GraphData g = Grid(3, 3, [](int i, int j) { return i == j ? -1.0f : float(i + j); });
  d.x_count = g.x_count;
  d.y_count = g.y_count;
  d.grid = g.grid;
  return d;
}

TEST_F(ChartTest, FrameSurroundsThePlotInTheChartBorderAttribute) {
  for (const ChartRow& c : kCharts) {
    if (c.plot.Empty()) continue;
    for (int border : {7, 0}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", border " << border);
      Reset();
      paint::SetChartBorder(patterns, border);
      surface::FillBox(s, 0, 0, 639, 349, 13);  // the chart clears what was there
      c.chart(s, SmallData("TITLE"), patterns);
      const Rect ring = {c.plot.x1 - 1, c.plot.y1 - 1, c.plot.x2 + 1, c.plot.y2 + 1};
      // The corners belong to the two full rows, so the columns count two pixels less. For the
      // vertical bars the ring is (99,35)-(626,269): 2 * 528 + 2 * 233 = 1522 pixels.
      const int ring_pixels = 2 * (ring.x2 - ring.x1 + 1) + 2 * (ring.y2 - ring.y1 - 1);
      const int on_ring = CountIn(border, {ring.x1, ring.y1, ring.x2, ring.y1}) +
                          CountIn(border, {ring.x1, ring.y2, ring.x2, ring.y2}) +
                          CountIn(border, {ring.x1, ring.y1 + 1, ring.x1, ring.y2 - 1}) +
                          CountIn(border, {ring.x2, ring.y1 + 1, ring.x2, ring.y2 - 1});
      EXPECT_EQ(on_ring, ring_pixels);
      EXPECT_EQ(CountIn(13, {0, 0, 639, 349}), 0);
    }
  }
}

TEST_F(ChartTest, TitleIsBoxedInDoubleLinesCentredAboveTheChart) {
  for (const ChartRow& c : kCharts) {
    SCOPED_TRACE(c.name);
    Reset();
    c.chart(s, SmallData("SALES"), patterns);
    const TitleBox box = TitleBoxAt(c.title_row);
    EXPECT_EQ(box.title, "SALES");
    // Five letters and two edges take 7 columns, 38 to 44; the box of a single blank below takes
    // 3, 40 to 42. The odd spare column falls to the left.
    EXPECT_EQ(box.col, 38);
    EXPECT_EQ(box.colour, c.title_colour);
    EXPECT_EQ(s.fg, 7);

    // An empty title draws no box; a single blank only in the flat grid charts.
    for (const char* title : {"", " "}) {
      Reset();
      c.chart(s, SmallData(title), patterns);
      const bool boxed = *title != 0 && c.kind != Kind::FlatGrid;
      EXPECT_EQ(TitleBoxAt(c.title_row).col, boxed ? 40 : 0) << "title \"" << title << "\"";
      if (boxed) continue;
      // TitleBoxAt also gives column 0 for a broken box, so a search for a stray top-left corner
      // covers all title rows in the table, 2 to 4, and two more.
      for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(RowText(row).find('\xC9'), std::string::npos) << "row " << row;
      }
    }
  }
}

TEST_F(ChartTest, LabelImageNearThePageEdgeIsMovedOntoThePage) {
  surface::FillBox(s, 0, 0, 15, 7, 9);
  const surface::Image image = paint::TakeImage(s, 0, 0, 15, 7);
  surface::FillBox(s, 0, 0, 15, 7, 0);
  // The image is 16 x 8 pixels, so its top-left corner can be at most (639 - 15, 349 - 7) = (624,
  // 342), where this put must end; the next one must end at (0, 0).
  paint::PutOnPage(s, 630, 345, image, surface::PutAction::Copy);
  paint::PutOnPage(s, -20, -3.5, image, surface::PutAction::Copy);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(BoundsIn(9, {300, 0, 639, 349}), (Rect{624, 342, 639, 349}));
  EXPECT_EQ(BoundsIn(9, {0, 0, 299, 349}), (Rect{0, 0, 15, 7}));
}

// Data sets the record can hold after a file, or that nothing should break on.
struct BadData {
  const char* name;
  paint::GraphData data;
};

std::vector<BadData> BadDataSets() {
  constexpr float kMax = FLT_MAX, kInf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  // Items, title and extremes stay those of d; the grid's counts, cells and names replace its own.
  // Since d is a copy, the caller's record is not changed.
  auto with_grid = [](paint::GraphData d, const paint::GraphData& g) {
    d.x_count = g.x_count;
    d.y_count = g.y_count;
    d.grid = g.grid;
    d.x_names = g.x_names;
    d.y_names = g.y_names;
    return d;
  };
  std::vector<BadData> sets;
  sets.push_back({"no items, empty grid", Items({}, "T")});
  sets.push_back({"all values 0",
                  with_grid(Items({{"A", 0}, {"B", 0}, {"C", 0}}, "T"), Grid(3, 3, [](int, int) { return 0.0f; }))});
  sets.push_back({"negative values only", with_grid(Items({{"A", -1}, {"B", -5}}, "T"),
                                                    Grid(2, 2, [](int i, int j) { return -float(i * j); }))});
  // 1e-45f and the cells j * 1e-44f lie below the smallest normal float, about 1.2e-38, so a scale
  // divided by them can overflow to infinity.
  sets.push_back({"tiny values", with_grid(Items({{"A", 1e-30f}, {"B", 1e-45f}, {"C", 3e-38f}}, "T"),
                                           Grid(2, 3, [](int, int j) { return j * 1e-44f; }))});
  // The span from -kMax to kMax is twice the largest float, so in float arithmetic it becomes
  // infinite.
  sets.push_back({"huge values", with_grid(Items({{"A", kMax}, {"B", -kMax}, {"C", kMax}}, "T"),
                                           Grid(8, 8, [&](int i, int j) { return (i + j) % 2 ? kMax : -kMax; }))});
  paint::GraphData not_numbers =
      with_grid(Items({{"A", nan}, {"B", kInf}, {"C", -kInf}, {"D", 5}}, "T"), Grid(3, 3, [&](int i, int j) {
                  return i == 1 ? nan : j == 1 ? kInf : j == 2 ? -kInf : 1.0f;
                }));
  not_numbers.largest = kInf;
  // std::min keeps its first argument when the other is NaN, so Items would leave -infinity here;
  // a NaN extreme has to be put in by hand.
  not_numbers.smallest = nan;
  sets.push_back({"NaN and infinities", not_numbers});
  paint::GraphData beyond = with_grid(Items({{"A", 1}}, "T"), Grid(2, 2, [](int, int) { return 1.0f; }));
  beyond.item_count = 500;
  beyond.x_count = 500;
  beyond.y_count = -7;
  sets.push_back({"counts beyond the arrays", beyond});
  paint::GraphData out_of_step = with_grid(Items({{"A", 3}, {"B", -7}, {"C", 12}}, "T"),
                                           Grid(2, 2, [](int i, int j) { return float(i - 3 * j); }));
  // The values run from -7 to 12, but the record claims a largest below its smallest, so a range
  // taken from these fields is negative.
  out_of_step.largest = -5;
  out_of_step.smallest = 5;
  sets.push_back({"extremes out of step with the values", out_of_step});
  std::vector<std::pair<std::string, float>> long_items;
  for (int i = 1; i <= 20; ++i) long_items.push_back({std::string(40, 'L'), float(i)});
  paint::GraphData long_texts =
      with_grid(Items(long_items, std::string(100, 'W')), Grid(8, 8, [](int i, int j) { return float(i * j); }));
  long_texts.x_names.fill(std::string(40, 'X'));
  long_texts.y_names.fill(std::string(40, 'Y'));
  sets.push_back({"texts longer than their fields", long_texts});
  std::vector<std::pair<std::string, float>> largest_items(20, {"M", kMax});
  sets.push_back({"the largest value everywhere",
                  with_grid(Items(largest_items, "T"), Grid(20, 20, [&](int, int) { return kMax; }))});
  return sets;
}

// Each chart returns with the title drawn (or, for a flat chart of a grid over
// 8 x 8, its message), no failed image put and no viewport or window left;
// drawn again at once it gives the same page, whatever state it started from.
TEST_F(ChartTest, BadDataGivesASaneRepeatablePicture) {
  for (const BadData& bad : BadDataSets()) {
    for (const ChartRow& c : kCharts) {
      SCOPED_TRACE(::testing::Message() << bad.name << ": " << c.name);
      Reset();
      // Marker pixels, a small viewport, a window and an odd colour stand in for whatever an
      // earlier command may leave; the chart has to undo them itself.
      surface::FillBox(s, 0, 0, 639, 349, 13);
      surface::SetViewport(s, 10, 10, 200, 200);
      surface::SetWindow(s, 0, 0, 1, 1, true);
      surface::SetColors(s, 13);
      c.chart(s, bad.data, patterns);
      const std::vector<uint8_t> first = s.pages[0];
      EXPECT_TRUE(errors.empty());
      EXPECT_FALSE(s.viewport.active);
      EXPECT_FALSE(s.window.active);

      // The expected limits of a count: 500 acts as 20, so the flat charts refuse that grid, and
      // -7 acts as 0.
      const int xs = std::clamp(bad.data.x_count, 0, 20), ys = std::clamp(bad.data.y_count, 0, 20);
      if (c.kind == Kind::FlatGrid && (xs > 8 || ys > 8)) {
        EXPECT_EQ(RowText(1).substr(0, 18), "Too many variables");
        continue;
      }
      // A box on 80 columns has room for 78 characters between its edges, so the title of 100
      // letters is expected cut to 78.
      EXPECT_EQ(TitleBoxAt(c.title_row).title, bad.data.title.substr(0, 78));
      // This drawing starts over the finished chart instead of the marker page, so an equal result
      // shows that nothing of the earlier page comes through.
      c.chart(s, bad.data, patterns);
      EXPECT_TRUE(s.pages[0] == first) << "a second drawing differs";
    }
  }
}

}  // namespace
}  // namespace paint_test
