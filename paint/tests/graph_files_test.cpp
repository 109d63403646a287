// The data file readers on damaged files: each reads what it can, passes over
// what lies beyond the limits, and leaves data the charts can draw.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "paint/core/error_handler.h"
#include "paint/graph/data_files.h"
#include "paint/paint_state.h"
#include "paint_run.h"
#include "surface/headless/headless.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// The paint program's error handler on a graphics page, in a fresh current
// directory holding one data file. An error the handler does not expect ends
// the run, so a read past the end of a file fails the test.
class DataFileRig {
 public:
  DataFileRig(const std::string& name, const std::string& bytes) : old_cwd_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path);
    testing_support::WriteWholeFile(folder_.path + "/" + name, bytes);
    surface::InitSurface(s);
    surface::HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(surface::ParseKeyScript("", config.steps, error)) << error;
    config.snap_dir = folder_.path + "/snaps";
    surface::AttachHeadless(s, std::move(config));
    surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
    paint::InstallErrorHandler(s, p);
    // Data left from an earlier visit, which a file must not leave behind.
    p.graph.labels.fill("old");
    p.graph.x_names.fill("old");
    p.graph.y_names.fill("old");
    for (auto& row : p.graph.grid) row.fill(99);
    p.graph.data_file_name = name;
  }
  ~DataFileRig() { std::filesystem::current_path(old_cwd_); }

  surface::Surface s;
  paint::PaintState p;

 private:
  testing_support::ScratchFolder folder_{"kalmoth-graph"};
  std::filesystem::path old_cwd_;
};

std::string Items(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "\"L" + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
  return text;
}

struct ItemCase {
  const char* name;
  std::string bytes;
  std::string title;
  std::vector<std::string> labels;  // the first and the last item read, or none
  std::vector<float> values;        // likewise
  int count;
};

class GraphDamagedItemFiles : public ::testing::TestWithParam<ItemCase> {};

TEST_P(GraphDamagedItemFiles, ReadWithinTheLimits) {
  const ItemCase& c = GetParam();
  DataFileRig rig("D.2AX", c.bytes);
  paint::ReadItemFile(rig.s, rig.p);
  const paint::GraphData& g = rig.p.graph;
  EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::None);
  EXPECT_EQ(g.title, c.title);
  ASSERT_EQ(g.item_count, c.count);
  if (c.count > 0) {
    EXPECT_EQ(g.labels[0], c.labels.front());
    EXPECT_EQ(g.labels[static_cast<size_t>(c.count - 1)], c.labels.back());
    EXPECT_EQ(g.values[0], c.values.front());
    EXPECT_EQ(g.values[static_cast<size_t>(c.count - 1)], c.values.back());
  }
  // The extremes bracket 0 and every value.
  EXPECT_LE(g.smallest, 0);
  EXPECT_GE(g.largest, 0);
  for (int i = 0; i < g.item_count; ++i) {
    EXPECT_LE(g.labels[static_cast<size_t>(i)].size(), paint::kMaxLabelLength);
    EXPECT_TRUE(std::isfinite(g.largest - g.smallest));
    EXPECT_LE(g.values[static_cast<size_t>(i)], g.largest);
    EXPECT_GE(g.values[static_cast<size_t>(i)], g.smallest);
  }
}

const std::string kEndless(300000, 'a');

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphDamagedItemFiles,
    ::testing::Values(
        ItemCase{"MoreThanTwentyItems", "\"T\"\r\n" + Items(1, 25), "T", {"L1", "L20"}, {1, 20}, 20},
        ItemCase{"ValueMissingAtTheEnd", "\"T\"\r\n\"A\",5\r\n\"B\"\r\n", "T", {"A", "B"}, {5, 0}, 2},
        ItemCase{
            "NonNumbersReadAsZero", "\"T\"\r\n\"A\",abc\r\n\"B\",--4\r\n\"C\",-4x\r\n", "T", {"A", "C"}, {0, -4}, 3},
        ItemCase{"PairsOnOneLine", "\"T\",\"A\",1,\"B\",-2\r\n", "T", {"A", "B"}, {1, -2}, 2},
        ItemCase{"OnlyATitle", "\"T\"\r\n", "T", {}, {}, 0}, ItemCase{"OnlyALineEnd", "\r\n", "", {}, {}, 0},
        ItemCase{"TextsLongerThanTheirFields",
                 "\"" + std::string(100, 't') + "\"\r\n\"abcdefghijklmnop\",1\r\n",
                 std::string(60, 't'),
                 {"abcdefghijkl"},
                 {1},
                 1},
        ItemCase{"EndlessQuotedLabel", "\"T\"\r\n\"" + kEndless, "T", {"aaaaaaaaaaaa"}, {0}, 1},
        ItemCase{"EndlessNumber", "\"T\"\r\n\"A\"," + std::string(300000, '9'), "T", {"A"}, {paint::kMaxGraphValue}, 1},
        ItemCase{"ValuesBeyondSinglePrecision",
                 "\"T\"\r\n\"A\",1E39\r\n\"B\",-1D300\r\n",
                 "T",
                 {"A", "B"},
                 {paint::kMaxGraphValue, -paint::kMaxGraphValue},
                 2},
        ItemCase{"UnquotedTexts", "Title\r\nA,1\r\nB,2\r\n", "Title", {"A", "B"}, {1, 2}, 2}),
    CaseName<ItemCase>);

TEST(GraphFiles, ExtremesOfAnItemFileAreTheLargestAndSmallestOrZero) {
  DataFileRig rig("D.2AX", "\"T\"\r\n\"A\",-1\r\n\"B\",-7.5\r\n\"C\",-2\r\n");
  paint::ReadItemFile(rig.s, rig.p);
  EXPECT_EQ(rig.p.graph.largest, 0);
  EXPECT_EQ(rig.p.graph.smallest, -7.5f);
}

TEST(GraphFiles, AMissingFileReadsNothingAndSetsTheErrorFlag) {
  DataFileRig rig("D.2AX", "\"T\"\r\n\"A\",1\r\n");
  rig.p.graph.data_file_name = "NONE.2AX";
  paint::ReadItemFile(rig.s, rig.p);
  EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::File);
  EXPECT_EQ(rig.p.graph.item_count, 0);
  paint::ReadGridFile(rig.s, rig.p);
  EXPECT_EQ(rig.p.graph.x_count, 0);
  EXPECT_EQ(rig.p.graph.y_count, 0);
}

// Lines of quoted names N1-Nn or plain values start+1 .. start+n.
std::string Names(const std::string& stem, int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "\"" + stem + std::to_string(i) + "\"\r\n";
  return text;
}
std::string Values(int n, int start = 0) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += std::to_string(start + i) + "\r\n";
  return text;
}

struct GridCase {
  const char* name;
  std::string bytes;
  int x_count;
  int y_count;
  std::string last_x_name;  // X name x_count, or "" when there is none to check
  std::string last_y_name;
  float last_value;  // cell (x_count, y_count)
};

class GraphDamagedGridFiles : public ::testing::TestWithParam<GridCase> {};

TEST_P(GraphDamagedGridFiles, ReadWithinTheLimits) {
  const GridCase& c = GetParam();
  DataFileRig rig("D.3AX", c.bytes);
  paint::ReadGridFile(rig.s, rig.p);
  const paint::GraphData& g = rig.p.graph;
  EXPECT_EQ(rig.p.error_flag, paint::ErrorFlag::None);
  ASSERT_EQ(g.x_count, c.x_count);
  ASSERT_EQ(g.y_count, c.y_count);
  if (c.x_count > 0) {
    EXPECT_EQ(g.x_names[static_cast<size_t>(c.x_count - 1)], c.last_x_name);
  }
  if (c.y_count > 0) {
    EXPECT_EQ(g.y_names[static_cast<size_t>(c.y_count - 1)], c.last_y_name);
  }
  if (c.x_count > 0 && c.y_count > 0) {
    EXPECT_EQ(g.grid[static_cast<size_t>(c.x_count - 1)][static_cast<size_t>(c.y_count - 1)], c.last_value);
  }
  // Nothing of the data held before remains, in or out of the counts.
  for (size_t i = 0; i < paint::kMaxGridSide; ++i) {
    EXPECT_NE(g.x_names[i], "old");
    EXPECT_NE(g.y_names[i], "old");
    EXPECT_LE(g.x_names[i].size(), paint::kMaxNameLength);
    for (size_t j = 0; j < paint::kMaxGridSide; ++j) EXPECT_NE(g.grid[i][j], 99) << i << "," << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graph, GraphDamagedGridFiles,
    ::testing::Values(
        GridCase{"AsWritten", "\"T\"\r\n2,3\r\n" + Names("N", 2) + Names("Q", 3) + Values(6), 2, 3, "N2", "Q3", 6},
        // Rows 21-25 are read past: the Y names and row 20's values stay in their places.
        GridCase{"MoreThanTwentyXValues", "\"T\"\r\n25,2\r\n" + Names("N", 25) + Names("Q", 2) + Values(50), 20, 2,
                 "N20", "Q2", 40},
        GridCase{"MoreThanTwentyYValues", "\"T\"\r\n2,25\r\n" + Names("N", 2) + Names("Q", 25) + Values(50), 2, 20,
                 "N2", "Q20", 45},
        GridCase{"NegativeCount", "\"T\"\r\n-3,2\r\n" + Names("Q", 2), 0, 2, "", "Q2", 0},
        GridCase{"CountsThatAreNoNumbers", "\"T\"\r\nx,y\r\n" + Names("N", 2), 0, 0, "", "", 0},
        GridCase{"EntriesMissing", "\"T\"\r\n3,3\r\n" + Names("N", 2), 3, 3, "", "", 0},
        GridCase{"ValuesMissing", "\"T\"\r\n2,2\r\n" + Names("N", 2) + Names("Q", 2) + Values(3), 2, 2, "N2", "Q2", 0},
        GridCase{"HugeCounts", "\"T\"\r\n1E12,4E9\r\n" + Names("N", 3), 20, 20, "", "", 0},
        GridCase{"LongNames", "\"T\"\r\n1,1\r\n\"abcdefghijklmnop\"\r\n\"Q\"\r\n7\r\n", 1, 1, "abcdefghij", "Q", 7},
        GridCase{"NoCountsAtAll", "\"T\"\r\n", 0, 0, "", "", 0}),
    CaseName<GridCase>);

}  // namespace
}  // namespace paint_test
