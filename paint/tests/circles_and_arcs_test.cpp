// Circle, ellipse and arc: the typed radii and angles, the extents of the
// figures, the fill question, and the arcs' directions and radius lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "paint/tools/circles_and_arcs.h"
#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// The pen starts at (320, 180): the figures are centred on the pen point.
constexpr int kCx = 322;
constexpr int kCy = 182;

int PixelAt(const std::vector<uint8_t>& page, int x, int y) {
  return page.empty() ? -1 : page[static_cast<size_t>(y * 640 + x)];
}

// The lit pixels of the drawing area outside the pen cursor's 5 x 5 square.
struct Lit {
  int count = 0;
  int left = 640, right = -1, top = 350, bottom = -1;
};

Lit LitPixels(const std::vector<uint8_t>& page, int pen_x, int pen_y) {
  Lit lit;
  if (page.empty()) return lit;
  for (int y = 8; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool under_cursor = x >= pen_x && x < pen_x + 5 && y >= pen_y && y < pen_y + 5;
      if (under_cursor || PixelAt(page, x, y) == 0) continue;
      ++lit.count;
      lit.left = std::min(lit.left, x);
      lit.right = std::max(lit.right, x);
      lit.top = std::min(lit.top, y);
      lit.bottom = std::max(lit.bottom, y);
    }
  }
  return lit;
}

TEST(TypedRadius, RoundsHalvesToEvenAndRefusesWhatIsNoRadius) {
  const std::pair<const char*, int> table[] = {
      {"  8", 8}, {"8.5", 8}, {"9.5", 10}, {"12.5", 12}, {"13.5", 14}, {"1.5", 2}, {"639", 639}, {"640", 0},
      {"   ", 0}, {"0", 0},   {"0.5", 0},  {"-5", 0},    {"abc", 0},   {"9e9", 0}, {"1e2", 100},
  };
  for (const auto& [typed, radius] : table) EXPECT_EQ(paint::TypedRadius(typed), radius) << typed;
}

TEST(TypedAngle, AcceptsWithinPlusMinus359Point99) {
  const std::tuple<const char*, bool, float> table[] = {
      {"-359.99 ", true, -359.99f}, {"359.99", true, 359.99f}, {"  90", true, 90.0f}, {"", true, 0.0f},
      {"abc", true, 0.0f},          {"360", false, 0.0f},      {"-360", false, 0.0f}, {"359.995", false, 0.0f},
      {"1e9", false, 0.0f},
  };
  for (const auto& [typed, accepted, degrees] : table) {
    float got = -1;
    EXPECT_EQ(paint::TypedAngle(typed, got), accepted) << typed;
    EXPECT_EQ(got, accepted ? degrees : -1.0f) << typed;
  }
}

struct ExtentCase {
  const char* name;
  std::string keys;  // after the title screen
  int half_width;    // 0: nothing is drawn
  int half_height;
};

class RoundFigure : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(RoundFigure, ReachesItsRadiiAroundThePenPoint) {
  const ExtentCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  const Lit lit = LitPixels(page, 320, 180);
  if (c.half_width == 0) {
    EXPECT_EQ(lit.count, 0);
  } else {
    EXPECT_EQ(lit.left, kCx - c.half_width);
    EXPECT_EQ(lit.right, kCx + c.half_width);
    EXPECT_EQ(lit.top, kCy - c.half_height);
    EXPECT_EQ(lit.bottom, kCy + c.half_height);
  }
  // The pen cursor is back and the status line belongs to the loop again.
  EXPECT_EQ(PixelAt(page, kCx, kCy), 14);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundFigure,
    ::testing::Values(
        // The circle looks round on a 4:3 screen: 100 across, about 73 down.
        ExtentCase{"Circle100", "c 100 <Enter> n", 100, 73},
        ExtentCase{"CircleLeadingBlank", "c <Right> 20 <Enter> n", 20, 15},
        // A fourth digit overwrites the last of the three cells: 124.
        ExtentCase{"CircleFieldHoldsThree", "c 1234 <Enter> n", 124, 90},
        ExtentCase{"CircleHalfDownToEven", "c 8.5 <Enter> n", 8, 6},
        ExtentCase{"CircleHalfUpToEven", "c 9.5 <Enter> n", 10, 7},
        ExtentCase{"EllipseWide", "o 50 <Enter> 100 <Enter> n", 100, 50},
        ExtentCase{"EllipseTall", "o 100 <Enter> 50 <Enter> n", 50, 100},
        // Equal radii are as high as wide: taller on the screen than a circle.
        ExtentCase{"EllipseEqualRadii", "o 60 <Enter> 60 <Enter> n", 60, 60},
        ExtentCase{"EllipseHalvesToEven", "o 8.5 <Enter> 9.5 <Enter> n", 10, 8},
        ExtentCase{"ArcWhole", "u 30 <Enter> 40 <Enter> 0 <Enter> 359.99 <Enter>", 40, 30},
        // An empty, zero, negative, non-numeric or too large radius ends the command.
        ExtentCase{"CircleEmpty", "c <Enter>", 0, 0}, ExtentCase{"CircleEsc", "c <Esc>", 0, 0},
        ExtentCase{"CircleZero", "c 0 <Enter>", 0, 0}, ExtentCase{"CircleRoundsToZero", "c 0.5 <Enter>", 0, 0},
        ExtentCase{"CircleNegative", "c -5 <Enter>", 0, 0}, ExtentCase{"CircleNotANumber", "c abc <Enter>", 0, 0},
        ExtentCase{"Circle640", "c 640 <Enter>", 0, 0}, ExtentCase{"EllipseNoVertical", "o <Enter> 50 <Enter>", 0, 0},
        ExtentCase{"EllipseHorizontal640", "o 50 <Enter> 640 <Enter>", 0, 0},
        ExtentCase{"ArcNoHorizontal", "u 50 <Enter> <Enter> 0 <Enter>", 0, 0}),
    CaseName<ExtentCase>);

TEST(Circle, Radius639IsDrawnAnd640IsNot) {
  // At the top left corner a part of the largest circle is on the page.
  const PaintRun largest = RunPaint(kPastTitle + "& c 639 <Enter> n");
  ASSERT_EQ(largest.result.status, 0) << largest.result.output;
  EXPECT_GT(LitPixels(largest.Pixels("end"), 0, 8).count, 0);
  // 640 ends the command before the fill question.
  const PaintRun refused = RunPaint(kPastTitle + "& c 640 <Enter> <snap after>");
  ASSERT_EQ(refused.result.status, 0) << refused.result.output;
  EXPECT_EQ(Trimmed(refused.Row("after", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(refused.Pixels("after")), ExpectedArea({}, 0, 8)), "");
}

struct FillCase {
  const char* name;
  std::string keys;  // after the title screen
  bool filled;
};

class RoundFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RoundFill, FillsInsideTheOutlineOnlyOnYes) {
  const FillCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  EXPECT_EQ(PixelAt(page, kCx + 10, kCy + 5), c.filled ? 7 : 0);
  EXPECT_EQ(PixelAt(page, kCx - 10, kCy - 5), c.filled ? 7 : 0);
  // Outside the outline nothing changes.
  EXPECT_EQ(PixelAt(page, kCx + 40, kCy), 0);
  EXPECT_EQ(PixelAt(page, kCx, kCy + 30), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundFill,
                         ::testing::Values(FillCase{"CircleY", "c 30 <Enter> Y", true},
                                           FillCase{"CircleLowerY", "c 30 <Enter> y", true},
                                           FillCase{"CircleF3", "c 30 <Enter> <F3>", true},
                                           FillCase{"CircleN", "c 30 <Enter> n", false},
                                           FillCase{"CircleEsc", "c 30 <Enter> <Esc>", false},
                                           FillCase{"EllipseF3", "o 20 <Enter> 30 <Enter> <F3>", true},
                                           FillCase{"EllipseOther", "o 20 <Enter> 30 <Enter> x", false},
                                           // A pen point already in the pen colour stops the fill at once.
                                           FillCase{"PenPointInPenColour", "d <Right> <Left> m c 30 <Enter> y", false}),
                         CaseName<FillCase>);

TEST(Circle, FillAtTheCornerIsBoundedByThePageEdges) {
  const PaintRun run = RunPaint(kPastTitle + "& c 20 <Enter> y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  EXPECT_EQ(PixelAt(page, 0, 20), 7);
  EXPECT_EQ(PixelAt(page, 15, 12), 7);
  const Lit lit = LitPixels(page, 0, 8);
  EXPECT_EQ(lit.right, 22);
  EXPECT_EQ(lit.bottom, 25);
}

TEST(Arc, ZeroToNinetyIsTheUpperRightQuarter) {
  const PaintRun run = RunPaint(kPastTitle + "u 50 <Enter> 50 <Enter> 0 <Enter> 90 <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  const Lit lit = LitPixels(page, 320, 180);
  EXPECT_EQ(PixelAt(page, kCx + 50, kCy), 7);
  EXPECT_EQ(PixelAt(page, kCx, kCy - 50), 7);
  EXPECT_EQ(lit.left, kCx);
  EXPECT_EQ(lit.right, kCx + 50);
  EXPECT_EQ(lit.top, kCy - 50);
  EXPECT_EQ(lit.bottom, kCy);
  // No radius line for angles typed without a minus sign.
  EXPECT_EQ(PixelAt(page, kCx + 25, kCy), 0);
  EXPECT_EQ(PixelAt(page, kCx, kCy - 25), 0);
}

TEST(Arc, MinusNinetyToZeroRunsRoundTheLeftWithARadiusLineToTheTop) {
  const PaintRun run = RunPaint(kPastTitle + "u 50 <Enter> 50 <Enter> -90 <Enter> 0 <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> page = run.Pixels("end");
  for (const auto& [x, y] : {std::pair{kCx, kCy - 50}, {kCx - 50, kCy}, {kCx, kCy + 50}, {kCx + 50, kCy}}) {
    EXPECT_EQ(PixelAt(page, x, y), 7) << x << "," << y;
  }
  // The radius line from the centre up to the top point, outside the cursor.
  for (int y = kCy - 49; y < kCy - 2; ++y) EXPECT_EQ(PixelAt(page, kCx, y), 7) << y;
  EXPECT_EQ(PixelAt(page, kCx + 25, kCy), 0);
  // The upper right quarter is left open.
  int upper_right = 0;
  for (int y = kCy - 49; y < kCy; ++y) {
    for (int x = kCx + 1; x <= kCx + 50; ++x) upper_right += PixelAt(page, x, y) != 0 && !(x <= 324 && y >= 180);
  }
  EXPECT_EQ(upper_right, 0);
}

TEST(Arc, AngleOutOfRangeIsAskedAgainWithTheLastAnswer) {
  // The cursor is moved past the refused answer so that the snapshot can read it.
  const std::string past = " <Right> <Right> <Right> ";
  const PaintRun run =
      RunPaint(kPastTitle + "u 40 <Enter> 40 <Enter> 360 <Enter>" + past + "<snap again> <Del> 0 <Enter>" +
               " 400 <Enter>" + past + "<snap endagain> <Del> -359.99 <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("again", 1)), "Startpoint in degrees [-359.99 to +359.99]: 360█");
  EXPECT_EQ(Trimmed(run.Row("endagain", 1)), "Endpoint in degrees [-359.99 to +359.99]: 400█");
  // -359.99 is accepted: nearly the whole circle, with a radius line to its end.
  const std::vector<uint8_t> page = run.Pixels("end");
  EXPECT_EQ(PixelAt(page, kCx - 40, kCy), 7);
  EXPECT_EQ(PixelAt(page, kCx + 20, kCy), 7);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

struct FieldCase {
  const char* name;
  std::string keys;  // after the title screen; a snapshot follows
  std::string status;
};

class RoundPrompt : public ::testing::TestWithParam<FieldCase> {};

// The typed "5" shows where each field begins, just after its prompt; the
// block cursor in the next cell reads back as a full block.
TEST_P(RoundPrompt, AsksOnTheStatusLine) {
  const FieldCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap s>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("s", 1)), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundPrompt,
    ::testing::Values(
        FieldCase{"Radius", "c 5", "Radius in pixels (enter no value to exit): 5█"},
        FieldCase{"CircleFill", "c 5 <Enter>", "Do you want the circle filled? [ Y / N ]"},
        FieldCase{"Vertical", "o 5", "Vertical Radius in pixels (enter no value to exit): 5█"},
        FieldCase{"Horizontal", "o 5 <Enter> 5", "Horizontal Radius in pixels (enter no value to exit): 5█"},
        FieldCase{"EllipseFill", "o 5 <Enter> 5 <Enter>", "Do you want the ellipse filled?"},
        FieldCase{"ArcVertical", "u 5", "Vertical Radius in pixels (enter no value to exit): 5█"},
        FieldCase{"Start", "u 5 <Enter> 5 <Enter> 5", "Startpoint in degrees [-359.99 to +359.99]: 5█"},
        FieldCase{"End", "u 5 <Enter> 5 <Enter> <Enter> 5", "Endpoint in degrees [-359.99 to +359.99]: 5█"}),
    CaseName<FieldCase>);

}  // namespace
}  // namespace paint_test
