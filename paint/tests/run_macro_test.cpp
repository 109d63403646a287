// Run Macro Program: a macro chosen with the chooser plays from its first
// byte, and choosing from inside a playing macro ends that macro at once.
#include <gtest/gtest.h>

#include <string>

#include "paint_run.h"

namespace paint_test {
namespace {

const std::string kRightArrow = std::string(1, '\0') + char(77);

using paint_test::PrintTo;  // found by argument lookup for the table rows below

TEST(RunMacro, ChosenFromTheChooserPlaysAsKeys) {
  // DRAW.MAC is the first entry of the list: Draw, then two steps right.
  const PaintRun run = RunPaint(kPastTitle + "~ <snap chooser> <Enter> <snap played>", {},
                                {{"DRAW.MAC", "d" + kRightArrow + kRightArrow}, {"OTHER.MAC", "e"}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_NE(run.Row("chooser", 1).find("OTHER   .MAC"), std::string::npos);
  EXPECT_EQ(Trimmed(run.Row("played", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("played")), ExpectedArea({{323, 182, 7}, {324, 182, 7}}, 322, 180)), "");
}

struct ReplaceCase {
  const char* name;
  std::string first;  // played from the command line; "D" at its end must never play
  std::string keys;   // typed once the macros are done
  std::string mode;   // the mode text the last played key left
};

class RunMacroFromAMacro : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RunMacroFromAMacro, EndsThePlayingMacroAtOnce) {
  const ReplaceCase& c = GetParam();
  const PaintRun run = RunPaint(c.keys, {"FIRST.MAC"}, {{"FIRST.MAC", c.first}, {"SECOND.MAC", "e"}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + c.mode);
}

INSTANTIATE_TEST_SUITE_P(RunMacro, RunMacroFromAMacro,
                         ::testing::Values(
                             // The chooser's keys come from FIRST.MAC; SECOND.MAC then plays from its first byte.
                             ReplaceCase{"another_macro_plays_instead", "~\tSECOND\rD", "", "Erase"},
                             ReplaceCase{"esc_in_the_chooser_starts_none",
                                         "~\x1b"
                                         "D",
                                         "", "Move"},
                             // The chooser's message waits for the keyboard itself.
                             ReplaceCase{"a_missing_file_starts_none", "~\tNONE\rD", "<Space>", "Move"}),
                         CaseName<ReplaceCase>);

}  // namespace
}  // namespace paint_test
