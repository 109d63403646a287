// The point picker and the two tools built on it, Line Segment and Draw Box:
// prompts, the keys a picker takes, the pen mode kept, and the pixels drawn.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

std::vector<Dot> BoxOutline(int x1, int y1, int x2, int y2, int attr) {
  std::vector<Dot> dots = DotRow(x1, x2, y1, attr);
  const std::vector<Dot> bottom = DotRow(x1, x2, y2, attr);
  dots.insert(dots.end(), bottom.begin(), bottom.end());
  for (int y = y1 + 1; y < y2; ++y) {
    dots.push_back({x1, y, attr});
    dots.push_back({x2, y, attr});
  }
  return dots;
}

std::vector<Dot> FilledBox(int x1, int y1, int x2, int y2, int attr) {
  std::vector<Dot> dots;
  for (int y = y1; y <= y2; ++y) {
    const std::vector<Dot> row = DotRow(x1, x2, y, attr);
    dots.insert(dots.end(), row.begin(), row.end());
  }
  return dots;
}

struct FigureCase {
  const char* name;
  std::string keys;  // after the title screen
  std::vector<Dot> dots;
  int pen_x;
  int pen_y;
  std::string mode_text;  // at the end of the status line afterwards
};

class PickedFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(PickedFigure, DrawsExactlyTheFigureAndRestoresThePenMode) {
  const FigureCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(c.dots, c.pen_x, c.pen_y)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + c.mode_text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickedFigure,
    ::testing::Values(
        FigureCase{"Line", GoToKeys(100, 100) + "\\ <Space> 6 <Space>", DotRow(100, 110, 100, 7), 108, 98, "Move"},
        // Moving between the points leaves no trace in Draw mode; afterwards
        // the pen draws again (the dot below the line's end).
        FigureCase{"LineInDrawMode", GoToKeys(100, 100) + "d \\ <Space> 66 <Up> <Down> <Space> <Down>",
                   [] {
                     std::vector<Dot> dots = DotRow(100, 120, 100, 7);
                     dots.push_back({120, 101, 7});
                     return dots;
                   }(),
                   118, 99, "Draw"},
        FigureCase{"LineInEraseModeErasesNothing", GoToKeys(100, 100) + "\\ <Space> 6 <Space> e \\ 4 <Space> <Space>",
                   DotRow(100, 110, 100, 7), 98, 98, "Erase"},
        FigureCase{"LineSamePointTwiceIsOnePixel", "\\ <Space> <Space>", {{322, 182, 7}}, 320, 180, "Move"},
        FigureCase{"LineAcrossTheWholeArea", "\\ & <Space> ( <Space>", DotRow(2, 637, 10, 7), 635, 8, "Move"},
        // F3 sets a point; "0", "5", letters and Enter change nothing.
        FigureCase{"LineOtherPickerKeys", "\\ 0 5 x a <Enter> <F3> 6 q 0 <Enter> <F3>", DotRow(322, 332, 182, 7), 330,
                   180, "Move"},
        FigureCase{"LineSetWithTabAndTypedPositions", "\\ <Tab> 100 <Enter> 200 <Enter> <Tab> 104 <Enter> 200 <Enter>",
                   DotRow(100, 104, 200, 7), 102, 198, "Move"},
        FigureCase{"LineEscAtFirstPrompt", "d \\ <Esc>", {}, 320, 180, "Draw"},
        FigureCase{"LineEscAtSecondPrompt", "d \\ <Space> 6 <Esc>", {}, 330, 180, "Draw"},
        FigureCase{"Box", GoToKeys(100, 100) + "b <Space> 6 2 <Space> n", BoxOutline(100, 100, 110, 110, 7), 108, 108,
                   "Move"},
        FigureCase{"BoxCornersEitherWay", GoToKeys(110, 110) + "d b <Space> 8 4 <Space> n",
                   BoxOutline(100, 100, 110, 110, 7), 98, 98, "Draw"},
        FigureCase{"BoxSamePointTwice", "b <Space> <Space> n", {{322, 182, 7}}, 320, 180, "Move"},
        FigureCase{"BoxFilledOnY", GoToKeys(100, 100) + "b <Space> 3 <Space> Y", FilledBox(100, 100, 110, 110, 7), 108,
                   108, "Move"},
        FigureCase{"BoxFilledOnLowerY", GoToKeys(100, 100) + "b <Space> 3 <Space> y", FilledBox(100, 100, 110, 110, 7),
                   108, 108, "Move"},
        FigureCase{"BoxFilledOnF3", GoToKeys(100, 100) + "b <Space> 3 <Space> <F3>", FilledBox(100, 100, 110, 110, 7),
                   108, 108, "Move"},
        FigureCase{"BoxEscAtFillIsOutline", GoToKeys(100, 100) + "b <Space> 3 <Space> <Esc>",
                   BoxOutline(100, 100, 110, 110, 7), 108, 108, "Move"},
        FigureCase{"BoxEscAtFirstCorner", "d b 6 <Esc>", {}, 330, 180, "Draw"},
        // The first corner stays marked when the box is given up.
        FigureCase{
            "BoxEscAfterFirstCorner", GoToKeys(100, 100) + "d b <Space> 6 <Esc>", {{100, 100, 7}}, 108, 98, "Draw"},
        FigureCase{"BoxSetWithTab", "b <Tab> 100 <Enter> 200 <Enter> <Tab> 103 <Enter> 202 <Enter> n",
                   BoxOutline(100, 200, 103, 202, 7), 101, 200, "Move"}),
    CaseName<FigureCase>);

struct PromptCase {
  const char* name;
  std::string keys;  // after the title screen; the snapshot follows
  std::string status;
};

class PickerPrompt : public ::testing::TestWithParam<PromptCase> {};

// Each prompt covers the longer one before it, so no tail of it is left.
TEST_P(PickerPrompt, IsShownOnTheStatusLine) {
  const PromptCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap s>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("s", 1)), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickerPrompt,
    ::testing::Values(
        PromptCase{"LineStart", "\\", "Hit [SPACEBAR] to set line start point or [ESC] to exit."},
        PromptCase{"LineEnd", "\\ <Space>", "Hit [SPACEBAR] to set line end point or [ESC] to exit."},
        PromptCase{"BoxFirstCornerHasNoFullStop", "b", "Hit [SPACEBAR] to set upper left corner or [ESC] to exit"},
        PromptCase{"BoxSecondCorner", "b <Space>", "Hit [SPACEBAR] to set lower right corner or [ESC] to exit."},
        PromptCase{"BoxFillQuestion", "b <Space> 6 <Space>", "Do you want the box filled?  [ Y / N ]"},
        // A "?" pause clears the status line; the picker shows its prompt again.
        PromptCase{"ShownAgainAfterPause", "\\ <Space> ? 6", "Hit [SPACEBAR] to set line end point or [ESC] to exit."},
        PromptCase{"BackInTheLoop", "b <Space> 6 <Space> n", kStatus + "Move"}),
    CaseName<PromptCase>);

// While the picker waits, only the pen cursor is on the picture: no start
// point, and the first corner of a box under the cursor it was set at.
TEST(PointPicker, ShowsNothingButTheCursorAndTheCornerMark) {
  const PaintRun run = RunPaint(kPastTitle + GoToKeys(100, 100) + "\\ <Space> 6 <snap line> <Esc> " +
                                GoToKeys(200, 200) + "b <Space> <snap corner> 6 <snap moved> <Esc>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("line")), ExpectedArea({}, 108, 98)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("corner")), ExpectedArea({{200, 200, 7}}, 198, 198)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("moved")), ExpectedArea({{200, 200, 7}}, 208, 198)), "");
}

}  // namespace
}  // namespace paint_test
