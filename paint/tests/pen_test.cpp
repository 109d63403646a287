// Pen movement, corner jumps, go-to and the field it reads, checked against
// the pixels of the picture.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

struct PenCase {
  const char* name;
  std::string keys;  // after the title screen
  int pen_x;
  int pen_y;
  std::vector<Dot> dots;
};

std::vector<Dot> Join(std::vector<Dot> a, const std::vector<Dot>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PenMoves : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenMoves, DrawExactlyTheExpectedPixels) {
  const PenCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(c.dots, c.pen_x, c.pen_y)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PenMoves,
    ::testing::Values(
        // The starting point is not coloured: only the points moved to are.
        PenCase{"SlowRightThrice", GoToKeys(102, 102) + "d <Right> <Right> <Right>", 103, 100,
                DotRow(103, 105, 102, 7)},
        PenCase{"FastRightTenSteps", GoToKeys(102, 102) + "d 6", 110, 100, DotRow(103, 112, 102, 7)},
        PenCase{"FastRightStopsAtEdge", GoToKeys(632, 102) + "d 6", 635, 100, DotRow(633, 637, 102, 7)},
        PenCase{"StraightStepAtEdgeStillDraws", GoToKeys(2, 102) + "d <Left>", 0, 100, {{2, 102, 7}}},
        PenCase{"UpStopsBelowStatusLine", GoToKeys(50, 12) + "d 8", 48, 8, {{50, 11, 7}, {50, 10, 7}}},
        PenCase{"DownStopsAtBottom", GoToKeys(50, 347) + "d <Down>", 48, 345, {{50, 347, 7}}},
        PenCase{"LeftDiagonalRefusedAtLeftEdge", GoToKeys(2, 102) + "d <Home> 7 <End> 1", 0, 100, {}},
        PenCase{"DiagonalRefusedAtBottom", GoToKeys(100, 347) + "d 3 <End>", 98, 345, {}},
        PenCase{"DiagonalRefusedAtTop", GoToKeys(100, 10) + "d <PgUp> 9", 98, 8, {}},
        PenCase{"FastDiagonalRunsIntoCorner",
                GoToKeys(632, 342) + "d 3",
                635,
                345,
                {{633, 343, 7}, {634, 344, 7}, {635, 345, 7}, {636, 346, 7}, {637, 347, 7}}},
        PenCase{"FourSlowDiagonals",
                "d <Home> <PgUp> <PgDn> <End>",
                320,
                180,
                {{321, 181, 7}, {322, 180, 7}, {323, 181, 7}, {322, 182, 7}}},
        PenCase{"MoveModeDrawsNothing", "666 <Down>", 350, 181, {}},
        PenCase{"EraseClearsWhatWasDrawn", GoToKeys(102, 102) + "d 666 e 44", 110, 100,
                Join(DotRow(103, 111, 102, 7), {{132, 102, 7}})},
        // Each jump is followed by one step inwards, whose dot shows where the jump landed.
        PenCase{
            "CornerJumpsDrawNothing",
            "d <nul 119> <Down> <nul 132> <Down> <nul 118> <Up> <nul 117> <Up> & <Right> ( <Left> # <Left> ! <Right>",
            1,
            345,
            {{2, 11, 7},
             {637, 11, 7},
             {637, 346, 7},
             {2, 346, 7},
             {3, 10, 7},
             {636, 10, 7},
             {636, 347, 7},
             {3, 347, 7}}},
        PenCase{"UnknownKeysDoNothing", "d 5 0 <F1> <Ins> <nul 200> <chr 9>", 320, 180, {}},
        PenCase{"GoToDrawsNothingInDrawMode", "d " + GoToKeys(100, 100), 98, 98, {}}),
    CaseName<PenCase>);

struct GoToCase {
  const char* name;
  std::string answers;  // what is typed after ":", fields ended with <Enter>
  int pen_x;
  int pen_y;
};

class GoToAnswers : public ::testing::TestWithParam<GoToCase> {};

TEST_P(GoToAnswers, PutThePenWhereTheFieldsSay) {
  const GoToCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + ": " + c.answers);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, c.pen_x, c.pen_y)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), "H: Help      [Esc]: Menu       Move");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoToAnswers,
    ::testing::Values(
        GoToCase{"LowestPoint", "2 <Enter> 10 <Enter>", 0, 8},
        GoToCase{"HighestPoint", "637 <Enter> 347 <Enter>", 635, 345},
        // Empty, out of range and non-numeric answers ask again.
        GoToCase{"AskedAgainUntilValid",
                 "<Enter> 1 <Enter> 638 <Enter> abc <Enter> 4 <Enter> 9 <Enter> 348 <Enter> 12 <Enter>", 2, 10},
        // 0.5 and 1.5 round to the even neighbours 0 and 2.
        GoToCase{"HalfRoundsDownToEven", "2.5 <Enter> 100 <Enter>", 0, 98},
        GoToCase{"HalfRoundsUpToEven", "3.5 <Enter> 100 <Enter>", 2, 98},
        // Field editing: the field shows what the keys leave in its three cells.
        GoToCase{"FourthKeyOverwritesLastCell", "1234 <Enter> 100 <Enter>", 122, 98},
        GoToCase{"BackspaceAtFirstColumnStays", "<BkSp> 200 <Enter> 100 <Enter>", 198, 98},
        GoToCase{"BackspaceBlanksBackwards", "99 <BkSp> <BkSp> 300 <Enter> 100 <Enter>", 298, 98},
        GoToCase{"LeftThenOverwrite", "12 <Left> 5 <Enter> 100 <Enter>", 13, 98},
        GoToCase{"RightStopsAtLastColumn", "<Right> <Right> <Right> <Right> 9 <Enter> 100 <Enter>", 7, 98},
        GoToCase{"DelBlanksTheField", "123 <Del> 45 <Enter> 100 <Enter>", 43, 98},
        GoToCase{"DelThenEnterIsEmpty", "123 <Del> <Enter> 50 <Enter> 100 <Enter>", 48, 98},
        GoToCase{"EscKeepsTheText", "12 <Esc> 100 <Esc>", 10, 98},
        GoToCase{"OtherExtendedKeysIgnored", "<F1> <Up> <Home> 4 <Enter> 100 <Enter>", 2, 98},
        // The pause clears the status line with the "5" and the block cursor; no stray
        // cursor block may be left in the cells to spoil the value.
        GoToCase{"PauseInTheFieldLeavesNoCursorBehind", "5 ? <Right> 7 <Enter> 100 <Enter>", 5, 98}),
    CaseName<GoToCase>);

TEST(GoTo, PromptsOnTheStatusLineAndAsksAgain) {
  const PaintRun run = RunPaint(kPastTitle + "; <snap x> <Enter> <snap again> 5 <Enter> <snap y> 20 <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("x", 1).substr(0, 32), "Horizontal position (2 to 637): ");
  EXPECT_EQ(run.Row("again", 1).substr(0, 32), "Horizontal position (2 to 637): ");
  EXPECT_EQ(run.Row("y", 1).substr(0, 31), "Vertical position (10 to 347): ");
  const std::vector<uint8_t> x = run.Pixels("x");
  ASSERT_FALSE(x.empty());
  // Field cursor: an 8 x 8 block of attribute 7 at column 33.
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) EXPECT_EQ(x[static_cast<size_t>(dy * 640 + 256 + dx)], 7);
  }
  // The pen cursor is removed while the fields are asked.
  EXPECT_EQ(AreaDifference(AreaOf(x), ExpectedArea({}, kNoCursor, kNoCursor)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 3, 18)), "");
}

}  // namespace
}  // namespace paint_test
