// The mouse in KALMOTH, through the key script's mouse steps: strokes against
// the same paths by pen keys, pickers and menus against their keys.
#include <gtest/gtest.h>

#include "paint/core/pen.h"
#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

std::string Repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys + " ";
  return out;
}

// Two scripts that must leave the same picture and status line.
struct SameCase {
  const char* name;
  std::string by_mouse;
  std::string by_keys;
};

class MouseAsKeys : public ::testing::TestWithParam<SameCase> {};

TEST_P(MouseAsKeys, LeavesWhatTheKeysLeave) {
  const SameCase& c = GetParam();
  const PaintRun mouse = RunPaint(kPastTitle + c.by_mouse);
  const PaintRun keys = RunPaint(kPastTitle + c.by_keys);
  ASSERT_EQ(mouse.result.status, 0) << mouse.result.output;
  ASSERT_EQ(keys.result.status, 0) << keys.result.output;
  const std::vector<uint8_t> page = mouse.Pixels("end");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(AreaDifference(AreaOf(page), AreaOf(keys.Pixels("end"))), "");
  EXPECT_EQ(mouse.Row("end", 1), keys.Row("end", 1));
}

// The pen starts with its point at (322, 182).
INSTANTIATE_TEST_SUITE_P(
    Table, MouseAsKeys,
    ::testing::Values(
        SameCase{"DragAlongARow", "d <drag 322 182 342 182>", "d " + Repeat("<Right>", 20)},
        // The press draws from the pen to it; the drag goes on from there.
        SameCase{"PressThenDragTurnsACorner", "d <drag 327 187 337 187>",
                 "d " + Repeat("<PgDn>", 5) + Repeat("<Right>", 10)},
        // Half as steep as a diagonal: a straight step and a diagonal one in turn, no gap.
        SameCase{"ShallowSlope", "d <drag 322 182 362 202>", "d " + Repeat("<Right> <PgDn>", 20)},
        SameCase{"SteepSlopeUpLeft", "d r 5 <drag 322 182 312 152>", "d r 5 " + Repeat("<Up> <Home> <Up>", 10)},
        SameCase{"EraseAlongTheWay", "d 66 <Home> e <click 310 181>", "d 66 <Home> e " + Repeat("<Left>", 31)},
        SameCase{"MoveModeOnlyMoves", "<click 100 100>", GoToKeys(100, 100)},
        // Past the drawing area the pen stops at its edge, as the keys would.
        SameCase{"DragOffTheEdgeFollowsTheEdge", "d <drag 639 182 639 200>",
                 "d " + Repeat("6", 31) + Repeat("<Right>", 5) + Repeat("<Down>", 18)},
        SameCase{"PressOnTheStatusLineDoesNothing", "d <click 100 3>", "d"},
        SameCase{"WheelDoesNothing", "d <wheel 3> <wheel -2> 6", "d 6"},
        SameCase{"RightButtonDoesNothingInThePicture", "d <rclick 100 100> 6", "d 6"},
        // Undo leaves the pen where it is; go-to puts it there without drawing.
        SameCase{"DragIsOneUndoStep", "d 66 <drag 342 182 342 202> <Ctrl-Z>", "d 66 " + GoToKeys(342, 202)},
        SameCase{"KeysBeforeADragStayAStepApart", "d 66 <drag 342 182 342 202> <Ctrl-Z> <Ctrl-Z>",
                 "d " + GoToKeys(342, 202)},
        SameCase{"RedoGivesTheDragBack", "d 6 <drag 332 182 332 202> <Ctrl-Z> <Ctrl-R>", "d 6 " + Repeat("<Down>", 20)},
        SameCase{"BoxByTwoClicks", "b <click 100 50> <click 200 120> n",
                 "b <Tab> 100 <Enter> 50 <Enter> <Tab> 200 <Enter> 120 <Enter> n"},
        SameCase{"BoxCornerDraggedIntoPlace", "b <drag 10 300 100 50> <drag 20 20 200 120> n",
                 "b <Tab> 100 <Enter> 50 <Enter> <Tab> 200 <Enter> 120 <Enter> n"},
        SameCase{"LineInDrawModeStillMovesWithoutTrace", "d \\ <click 100 50> <click 200 120>",
                 "d \\ <Tab> 100 <Enter> 50 <Enter> <Tab> 200 <Enter> 120 <Enter>"},
        SameCase{"RightButtonCancelsAPicker", "b <click 100 50> <rclick 5 5>", "b <Tab> 100 <Enter> 50 <Enter> <Esc>"},
        SameCase{"ClickInGoTo", ": <click 100 100>", GoToKeys(100, 100)},
        SameCase{"ClickInGoToOfAPicker", "\\ <Tab> <click 100 50> <Tab> 2 <Enter> <click 200 120>",
                 "\\ <Tab> 100 <Enter> 50 <Enter> <Tab> 200 <Enter> 120 <Enter>"},
        SameCase{"MenuLabelClickedAsItsLetter", "<Esc> <click 100 3> <click 90 3> <click 100 50> <click 200 120> n",
                 "<Esc> s r <Tab> 100 <Enter> 50 <Enter> <Tab> 200 <Enter> 120 <Enter> n"},
        SameCase{"MenuClickPastTheLastLabelDoesNothing", "<Esc> <click 639 3> <Esc>", "<Esc> <Esc>"},
        SameCase{"ClickThatNoQuestionTakes", "h <click 100 100> <Space> d 6", "h <Space> d 6"},
        SameCase{"ClickDoesNotAnswerYesNo", "b <click 100 50> <click 200 120> <click 5 5> y",
                 "b <click 100 50> <click 200 120> y"}),
    CaseName<SameCase>);

// A drag across the page leaves a path without gaps however far apart its
// points are: every drawn pixel but the last has a drawn neighbour after it.
TEST(Mouse, ALongDragLeavesNoGap) {
  const PaintRun run = RunPaint(kPastTitle + "d <drag 2 10 637 347>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  ASSERT_FALSE(page.empty());
  // The far corner is 635 columns and 337 rows away: every column holds a pixel of the path.
  for (int x = 2; x <= 634; ++x) {  // the pen cursor, put with XOR, covers the last ones
    int in_column = 0;
    for (int y = 10; y < 348; ++y) in_column += page[static_cast<size_t>(y * 640 + x)] == 7;
    EXPECT_GE(in_column, 1) << "column " << x;
  }
}

// The window's magnifier follows the point the surface names: the pen point,
// however the pen got there.
TEST(Mouse, ThePenPointIsWhatTheMagnifierFollows) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  paint::CoreState p;
  p.images.pen_cursor = surface::Image{5, 5, std::vector<uint8_t>(25, 14)};
  paint::MovePenToPoint(s, p, 100, 50);
  EXPECT_EQ(s.focus_x, 100);
  EXPECT_EQ(s.focus_y, 50);
  paint::MovePen(s, p, surface::ExtendedKey(surface::scan::kPgDn));
  EXPECT_EQ(s.focus_x, 101);
  EXPECT_EQ(s.focus_y, 51);
  // Past the drawing area the pen stops at its edge, and so does the point.
  paint::MovePenToPoint(s, p, 700, 0);
  EXPECT_EQ(s.focus_x, 637);
  EXPECT_EQ(s.focus_y, 10);
}

}  // namespace
}  // namespace paint_test
