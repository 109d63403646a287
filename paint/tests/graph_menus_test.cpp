// The graph generator's menus: every label text, the ways in (quick key G and
// the main menu's Graph), the pen cursor off and back, the ways back to the
// entry menu, and the chart menus reaching the chart routines.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kEntryLabels = "  2 axes     1 axis      eXit    ";
const std::string kSourceLabels = " Keyboard   Disk file    eXit    ";
const std::string kItemChartLabels = " Vert. bar  Hor. bar   Pie chart  Line plot  Save data  Edit data    eXit    ";
const std::string kGridChartLabels = " Vert. bar  Hor. bar    3-d bar   Line plot  Save data  Edit data    eXit    ";

const std::string kItemFile = "\"Letters\"\r\n\"A\",1\r\n\"B\",2\r\n\"C\",3\r\n";
const std::string kGridFile =
    "\"Regions\"\r\n2,3\r\n\"N\"\r\n\"S\"\r\n\"Q1\"\r\n\"Q2\"\r\n\"Q3\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
const Files kDataFiles = {{"ABC.2AX", kItemFile}, {"GRID.3AX", kGridFile}};

const std::string kLoadItems = "g 1 d <Tab> ABC <Enter> ";
const std::string kLoadGrid = "g 2 d <Tab> GRID <Enter> ";

// Whether row 1 of the snapshot shows the labels in every field but the first,
// which the highlight covers.
::testing::AssertionResult MenuShown(const PaintRun& run, const std::string& snap, const std::string& labels) {
  const std::u32string row = Cells(run.Row(snap, 1));
  if (row.size() >= labels.size() && row.substr(11, labels.size() - 11) == Cells(labels.substr(11))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "row 1 is '" << run.Row(snap, 1) << "'";
}

struct LabelCase {
  const char* name;
  std::string keys;  // to the menu
  std::string labels;
};

class GraphMenuLabels : public ::testing::TestWithParam<LabelCase> {};

// The first field is seen once the highlight has moved on to the second.
TEST_P(GraphMenuLabels, EveryFieldShowsItsLabel) {
  const LabelCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap menu> <Right> <snap moved>", {}, kDataFiles);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(MenuShown(run, "menu", c.labels));
  EXPECT_EQ(run.Row("moved", 1).substr(0, 11), c.labels.substr(0, 11));
}

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphMenuLabels,
    ::testing::Values(LabelCase{"EntryByQuickKey", "g", kEntryLabels},
                      LabelCase{"EntryByUpperCaseKey", "G", kEntryLabels},
                      LabelCase{"EntryByMainMenu", "<Esc> g", kEntryLabels},
                      LabelCase{"EntryByMainMenuEnter", "/ <Right> <Right> <Right> <Right> <Enter>", kEntryLabels},
                      LabelCase{"ItemSource", "g 1", kSourceLabels}, LabelCase{"GridSource", "g 2", kSourceLabels},
                      LabelCase{"ItemChart", kLoadItems, kItemChartLabels},
                      LabelCase{"GridChart", kLoadGrid, kGridChartLabels},
                      LabelCase{"ItemOptions", kLoadItems + "e",
                                "  Reverse   Edit all     Fill      Border    No border    eXit    "},
                      LabelCase{"GridOptions", kLoadGrid + "e",
                                " Reverse   Switch axes  Edit all    Fill      Border    No border    eXit    "},
                      LabelCase{"AxisChoice", kLoadGrid + "e r", "  X axis     Y axis    Both axes    eXit    "},
                      LabelCase{"ItemFill", kLoadItems + "e f", " Patterns    Colors      eXit    "},
                      LabelCase{"GridFill", kLoadGrid + "e f", " Patterns    Colors      eXit  "}),
    CaseName<LabelCase>);

TEST(GraphMenus, PenCursorIsOffWhileInTheGeneratorAndBackAfter) {
  const PaintRun run = RunPaint(kPastTitle + "d 6 g <snap in> x <snap out>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The pen drew ten squares on its way right; only the cursor comes and goes.
  const std::vector<Dot> trail = DotRow(323, 332, 182, 7);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("in")), ExpectedArea(trail, kNoCursor, kNoCursor)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("out")), ExpectedArea(trail, 330, 180)), "");
  EXPECT_EQ(Trimmed(run.Row("out", 1)), "H: Help      [Esc]: Menu       Draw");
}

struct ReturnCase {
  const char* name;
  std::string keys;
  bool page_cleared;  // the keyboard entry switched to text mode and back
};

class GraphReturns : public ::testing::TestWithParam<ReturnCase> {};

// Each way that gives no data to chart leads back to the entry menu, with no chart menu between.
TEST_P(GraphReturns, ToTheEntryMenuWithoutAChartMenu) {
  const ReturnCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d 6 " + c.keys + " <snap back>", {}, kDataFiles);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(MenuShown(run, "back", kEntryLabels));
  const std::vector<Dot> trail = c.page_cleared ? std::vector<Dot>{} : DotRow(323, 332, 182, 7);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("back")), ExpectedArea(trail, kNoCursor, kNoCursor)), "");
}

INSTANTIATE_TEST_SUITE_P(Graph, GraphReturns,
                         ::testing::Values(ReturnCase{"ItemCountZero", "g 1 k 0 <Enter>", true},
                                           ReturnCase{"ItemCountEmpty", "g 1 k <Enter>", true},
                                           ReturnCase{"ItemCountAboveTwenty", "g 1 k 21 <Enter>", true},
                                           ReturnCase{"ItemCountNegative", "g 1 k -3 <Enter>", true},
                                           ReturnCase{"XCountZero", "g 2 k 0 <Enter>", true},
                                           ReturnCase{"YCountZero", "g 2 k 2 <Enter> 0 <Enter>", true},
                                           ReturnCase{"ItemSourceExit", "g 1 x", false},
                                           ReturnCase{"GridSourceEsc", "g 2 <Esc>", false},
                                           ReturnCase{"ChooserLeftWithEsc", "g 1 d <Esc>", false},
                                           ReturnCase{"GridChooserLeftWithEsc", "g 2 d <Esc>", false},
                                           ReturnCase{"ChartMenuExit", kLoadItems + "x", false}),
                         CaseName<ReturnCase>);

struct ChartCase {
  const char* name;
  std::string keys;  // from the chart menu
  int title_row;     // first row of the title box
};

class GraphCharts : public ::testing::TestWithParam<ChartCase> {};

// The title box each chart draws last shows that its routine ran; the chart
// menu comes back over the status line.
TEST_P(GraphCharts, ChartMenuLetterDrawsTheChart) {
  const ChartCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap chart> x x <snap out>", {}, kDataFiles);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const bool grid = c.keys.starts_with(kLoadGrid);
  const std::string title = grid ? "Regions" : "Letters";
  const std::u32string top = Cells(run.Row("chart", c.title_row));
  const std::u32string middle = Cells(run.Row("chart", c.title_row + 1));
  const std::u32string bottom = Cells(run.Row("chart", c.title_row + 2));
  ASSERT_GE(middle.size(), 45u);
  EXPECT_TRUE(top.substr(36, 9) == U"╔═══════╗");
  EXPECT_TRUE(middle.substr(36, 9) == Cells("║" + title + "║"));
  EXPECT_TRUE(bottom.substr(36, 9) == U"╚═══════╝");
  EXPECT_TRUE(MenuShown(run, "chart", grid ? kGridChartLabels : kItemChartLabels));
  EXPECT_EQ(Trimmed(run.Row("out", 1)), "H: Help      [Esc]: Menu       Move");
}

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphCharts,
    ::testing::Values(ChartCase{"VerticalBars", kLoadItems + "v", 2}, ChartCase{"HorizontalBars", kLoadItems + "h", 2},
                      ChartCase{"Pie", kLoadItems + "p", 3}, ChartCase{"LinePlot", kLoadItems + "l", 2},
                      ChartCase{"GroupedVerticalBars", kLoadGrid + "v", 3},
                      ChartCase{"GroupedHorizontalBars", kLoadGrid + "h", 2},
                      ChartCase{"ThreeDBars", kLoadGrid + "3", 4}, ChartCase{"SeriesLines", kLoadGrid + "l", 3}),
    CaseName<ChartCase>);

}  // namespace
}  // namespace paint_test
