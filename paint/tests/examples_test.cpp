// The example macros shipped in examples/ play as the README says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "paint_run.h"

namespace paint_test {
namespace {

std::string Example(const std::string& name) {
  // The variable may be unset, and building a std::string from a null pointer is undefined, so the
  // path then starts at the current directory.
  const char* root = std::getenv("TEST_SOURCE_DIR");
  return testing_support::ReadWholeFile(std::string(root ? root : ".") + "/examples/" + name);
}

// 70 steps across and 51 down: on the 4:3 screen, whose pixels are 48/35 times
// as tall as they are wide, that is a square.
TEST(Examples, SquareDrawsASquareAsTheScreenShowsIt) {
  const std::string macro = Example("SQUARE.MAC");
  ASSERT_FALSE(macro.empty());
  const PaintRun run = RunPaint("<snap drawn>", {"SQUARE.MAC"}, {{"SQUARE.MAC", macro}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("drawn");
  ASSERT_FALSE(page.empty());
  auto at = [&](int x, int y) { return page[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; };
  // The pen point starts at (322, 182), where the cursor ends; each digit moves
  // it ten pixels, an arrow one.
  for (const auto& [x, y] :
       {std::pair{330, 182}, {357, 182}, {392, 182}, {392, 207}, {392, 233}, {357, 233}, {322, 233}, {322, 207}})
    EXPECT_EQ(at(x, y), 7) << x << "," << y;
  for (const auto& [x, y] : {std::pair{357, 207}, {393, 182}, {392, 234}, {321, 207}, {357, 181}})
    EXPECT_EQ(at(x, y), 0) << x << "," << y;
  EXPECT_EQ(Trimmed(run.Row("drawn", 1)), "H: Help      [Esc]: Menu       Move");
}

TEST(Examples, MenusWalksTheMenuBarPausesAndLeaves) {
  const std::string macro = Example("MENUS.MAC");
  ASSERT_FALSE(macro.empty());
  // The Space between the two snapshots answers the pause that the first one shows.
  const PaintRun run = RunPaint("<snap paused> <Space> <snap left>", {"MENUS.MAC"}, {{"MENUS.MAC", macro}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(run.Row("paused", 1).starts_with("Strike any key to continue or [Esc] to end macro program ..."))
      << run.Row("paused", 1);
  EXPECT_EQ(Trimmed(run.Row("left", 1)), "H: Help      [Esc]: Menu       Move");
}

}  // namespace
}  // namespace paint_test
