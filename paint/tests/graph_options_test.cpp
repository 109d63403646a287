// The graph options: reordering seen in the data file saved afterwards, and
// the fill and border settings seen in KALMOTH.PAT after quitting.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kItemFile = "\"Letters\"\r\n\"A\",1\r\n\"B\",2\r\n\"C\",3\r\n";

// A grid file from its counts and blank-separated lists of names and values.
std::string GridFile(const std::string& counts, const std::string& x_names, const std::string& y_names,
                     const std::string& values) {
  std::string file = "\"Regions\"\r\n" + counts + "\r\n";
  const std::string lists[] = {x_names, y_names, values};
  for (int k = 0; k < 3; ++k) {
    const std::string& list = lists[k];
    for (size_t start = 0; start < list.size();) {
      const size_t end = std::min(list.find(' ', start), list.size());
      const std::string entry = list.substr(start, end - start);
      file += (k == 2 ? entry : "\"" + entry + "\"") + "\r\n";
      start = end + 1;
    }
  }
  return file;
}

// X values N and S, series Q1-Q3, rows 1 2 3 and 4 5 6.
const std::string kGridFile = GridFile("2,3", "N S", "Q1 Q2 Q3", "1 2 3 4 5 6");

struct ReorderCase {
  const char* name;
  bool grid;
  std::string options;  // keys from the chart menu
  std::string saved;
};

class GraphReorder : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(GraphReorder, IsSeenInTheSavedFile) {
  const ReorderCase& c = GetParam();
  const std::string load = c.grid ? "g 2 d <Tab> GRID <Enter> " : "g 1 d <Tab> ABC <Enter> ";
  const PaintRun run = RunPaint(kPastTitle + load + c.options + " s OUT <Enter> x x", {},
                                {{"ABC.2AX", kItemFile}, {"GRID.3AX", kGridFile}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File(c.grid ? "OUT.3AX" : "OUT.2AX"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphReorder,
    ::testing::Values(ReorderCase{"ReverseItems", false, "e r", "\"Letters\"\r\n\"C\",3\r\n\"B\",2\r\n\"A\",1\r\n"},
                      ReorderCase{"ReverseItemsTwice", false, "e r e r", kItemFile},
                      ReorderCase{"ItemOptionsExit", false, "e x", kItemFile},
                      ReorderCase{"ReverseXByLetter", true, "e r x", GridFile("2,3", "S N", "Q1 Q2 Q3", "4 5 6 1 2 3")},
                      ReorderCase{"ReverseXByEnter", true, "e r <Enter>",
                                  GridFile("2,3", "S N", "Q1 Q2 Q3", "4 5 6 1 2 3")},
                      ReorderCase{"ReverseY", true, "e r y", GridFile("2,3", "N S", "Q3 Q2 Q1", "3 2 1 6 5 4")},
                      ReorderCase{"ReverseBoth", true, "e r b", GridFile("2,3", "S N", "Q3 Q2 Q1", "6 5 4 3 2 1")},
                      ReorderCase{"ReverseEscChangesNothing", true, "e r <Esc>", kGridFile},
                      ReorderCase{"ReverseExitByEnterChangesNothing", true, "e r <Left> <Enter>", kGridFile},
                      ReorderCase{"SwitchAxes", true, "e s", GridFile("3,2", "Q1 Q2 Q3", "N S", "1 4 2 5 3 6")},
                      ReorderCase{"SwitchAxesTwice", true, "e s e s", kGridFile}),
    CaseName<ReorderCase>);

// Both lists of a 12 x 3 grid: reversing both axes reverses all 12 X names, and
// switching makes them the Y names.
TEST(GraphOptions, ReorderingKeepsEveryNameOfALongGrid) {
  std::string x_names, reversed_names, values, reversed_values, switched;
  for (int i = 1; i <= 12; ++i) x_names += (i > 1 ? " X" : "X") + std::to_string(i);
  for (int i = 12; i >= 1; --i) reversed_names += (i < 12 ? " X" : "X") + std::to_string(i);
  for (int n = 1; n <= 36; ++n) values += (n > 1 ? " " : "") + std::to_string(n);
  for (int n = 36; n >= 1; --n) reversed_values += (n < 36 ? " " : "") + std::to_string(n);
  // Cell (i, j) of the switched grid is cell (j, i) of the original, which holds 3 (j - 1) + i.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 12; ++j) switched += (switched.empty() ? "" : " ") + std::to_string(3 * (j - 1) + i);
  }
  const PaintRun run = RunPaint(kPastTitle + "g 2 d <Tab> LONG <Enter> e r b s BOTH <Enter> e r b e s s OUT <Enter>",
                                {}, {{"LONG.3AX", GridFile("12,3", x_names, "A B C", values)}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("BOTH.3AX"), GridFile("12,3", reversed_names, "C B A", reversed_values));
  EXPECT_EQ(run.File("OUT.3AX"), GridFile("3,12", "A B C", x_names, switched));
}

struct SettingCase {
  const char* name;
  std::string keys;    // from the start, ending back in the command loop
  std::string before;  // characters 30-32 of the settings record
  std::string after;
};

class GraphSettings : public ::testing::TestWithParam<SettingCase> {};

// The options change characters 30-32 of the settings record and no other byte of the pattern file.
TEST_P(GraphSettings, AreKeptInThePatternFile) {
  const SettingCase& c = GetParam();
  std::string pattern_file = "24 PIN" + std::string(23, '.') + c.before;
  for (int i = 0; i < 20 * 32; ++i) pattern_file += static_cast<char>(i * 7 % 256);
  const PaintRun run = RunPaint(kPastTitle + c.keys + " x n y", {},
                                {{"KALMOTH.PAT", pattern_file}, {"ABC.2AX", kItemFile}, {"GRID.3AX", kGridFile}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  std::string want = pattern_file;
  want.replace(29, 3, c.after);
  EXPECT_EQ(run.File("KALMOTH.PAT"), want);
}

const std::string kItemOptions = "g 1 d <Tab> ABC <Enter> e ";
const std::string kGridOptions = "g 2 d <Tab> GRID <Enter> e ";

INSTANTIATE_TEST_SUITE_P(Graph, GraphSettings,
                         ::testing::Values(SettingCase{"ItemPatterns", kItemOptions + "f p x x", "7CC", "7PC"},
                                           SettingCase{"ItemColours", kItemOptions + "f c x x", "7PP", "7CP"},
                                           SettingCase{"ItemFillExit", kItemOptions + "f x x x", "7PC", "7PC"},
                                           SettingCase{"ItemFillEsc", kItemOptions + "f <Esc> x x", "7XY", "7XY"},
                                           SettingCase{"GridPatterns", kGridOptions + "f p x x", "7CC", "7CP"},
                                           SettingCase{"GridColours", kGridOptions + "f c x x", "7PP", "7PC"},
                                           SettingCase{"ItemBorder", kItemOptions + "b x x", "0PC", "7PC"},
                                           SettingCase{"ItemNoBorder", kItemOptions + "n x x", "7PC", "0PC"},
                                           SettingCase{"GridBorder", kGridOptions + "b x x", "0CC", "7CC"},
                                           SettingCase{"GridNoBorder", kGridOptions + "n x x", "7PP", "0PP"}),
                         CaseName<SettingCase>);

}  // namespace
}  // namespace paint_test
