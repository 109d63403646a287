// The clipboard's cut and paste and the move command, on a busy picture so
// that every pixel an image is put over or passes over is checked: the size
// limits, the silent and the told refusals, the movement keys and their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "media/screen_file.h"
#include "paint_run.h"
#include "surface/surface.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// The arrows 24-27 of code page 437 as the snapshot text shows them.
const std::string kDragPrompt = "\xE2\x86\x91\xE2\x86\x93\xE2\x86\x92\xE2\x86\x90Move     [SPACEBAR] Put down.";
using surface::kHeight;
using surface::kWidth;

using Page = std::vector<uint8_t>;

// Noise over the whole drawing area, so that no pixel can change unseen.
Page Noise() {
  Page page(static_cast<size_t>(kWidth) * kHeight, 0);
  uint32_t seed = 4242;
  for (size_t i = static_cast<size_t>(8 * kWidth); i < page.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    page[i] = static_cast<uint8_t>((seed >> 16) % 16);
  }
  return page;
}

const Page kNoise = Noise();

std::string NoiseFile() {
  surface::Surface s;
  surface::InitSurface(s);
  s.pages[0] = kNoise;
  const std::vector<uint8_t> bytes = media::EncodeScreenFile(s, media::kDrawingArea);
  return std::string(bytes.begin(), bytes.end());
}

// The picture with the image of the rectangle (left, top)-(right, bottom)
// combined with XOR at (x, y).
Page XorPut(Page page, int left, int top, int right, int bottom, int x, int y) {
  Page image;
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px) image.push_back(kNoise[static_cast<size_t>(py) * kWidth + px]);
  size_t i = 0;
  for (int py = y; py <= y + bottom - top; ++py)
    for (int px = x; px <= x + right - left; ++px) page[static_cast<size_t>(py) * kWidth + px] ^= image[i++];
  return page;
}

// Sets a point at the typed pen point through the picker's Tab.
std::string SetAt(int px, int py) {
  return "<Tab> " + std::to_string(px) + " <Enter> " + std::to_string(py) + " <Enter> ";
}

struct Point {
  int x;
  int y;
};

struct ClipboardCase {
  const char* name;
  bool cut;     // the corners below are set for a cut first
  Point first;  // pen points
  Point second;
  bool cut_fits;      // the cut is taken (and the pen goes to its top-left corner)
  std::string moves;  // quick-loop keys between the cut and the pastes
  int pastes;
  bool paste_fits;
  Point pen;  // the pen position at the end
};

class ClipboardCommand : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardCommand, CutsAndPastesWithXor) {
  const ClipboardCase& c = GetParam();
  std::string keys = "l <Enter> ";
  if (c.cut) keys += "a c " + SetAt(c.first.x, c.first.y) + SetAt(c.second.x, c.second.y) + "<snap cut> ";
  keys += c.moves;
  for (int k = 0; k < c.pastes; ++k) keys += " a p";
  const PaintRun run = RunPaint(kPastTitle + keys, {}, {{"NOISE.EGA", NoiseFile()}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;

  const int left = std::min(c.first.x, c.second.x), right = std::max(c.first.x, c.second.x);
  const int top = std::min(c.first.y, c.second.y), bottom = std::max(c.first.y, c.second.y);
  if (c.cut) {
    // The cut leaves the picture; the pen point lands on the top-left pixel when it fits.
    const Point pen = c.cut_fits ? Point{left - 2, top - 2} : Point{c.second.x - 2, c.second.y - 2};
    EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("cut")), AreaWithCursor(kNoise, pen.x, pen.y)), "");
  }
  Page want = kNoise;
  if (c.paste_fits) {
    for (int k = 0; k < c.pastes; ++k) want = XorPut(want, left, top, right, bottom, c.pen.x + 2, c.pen.y + 2);
  }
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaWithCursor(want, c.pen.x, c.pen.y)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardCommand,
    ::testing::Values(
        ClipboardCase{"PasteRightAfterStartDoesNothing", false, {}, {}, false, "", 1, false, {320, 180}},
        // In place the copy combines with itself: black; a second paste brings it back.
        ClipboardCase{"PasteInPlaceBlanks", true, {200, 100}, {230, 115}, true, "", 1, true, {198, 98}},
        ClipboardCase{"SecondPasteInPlaceRestores", true, {200, 100}, {230, 115}, true, "", 2, true, {198, 98}},
        ClipboardCase{"CornersLowerRightFirst", true, {230, 115}, {200, 100}, true, "", 1, true, {198, 98}},
        ClipboardCase{"FullWidthUpTo101Rows", true, {2, 10}, {637, 111}, true, "", 1, true, {0, 8}},
        ClipboardCase{"FullWidthFrom102RowsRefused", true, {2, 10}, {637, 112}, false, "", 1, false, {635, 110}},
        ClipboardCase{"PasteElsewhere", true, {200, 100}, {230, 115}, true, GoToKeys(402, 52), 1, true, {400, 50}},
        // The image may reach row 348 and column 639, not beyond.
        ClipboardCase{"PasteDownToRow348", true, {200, 100}, {230, 115}, true, GoToKeys(202, 333), 1, true, {200, 331}},
        ClipboardCase{
            "PastePastRow348Refused", true, {200, 100}, {230, 115}, true, GoToKeys(202, 334), 1, false, {200, 332}},
        ClipboardCase{
            "PasteUpToColumn639", true, {200, 100}, {230, 115}, true, GoToKeys(609, 102), 1, true, {607, 100}},
        ClipboardCase{
            "PastePastColumn639Refused", true, {200, 100}, {230, 115}, true, GoToKeys(610, 102), 1, false, {608, 100}}),
    CaseName<ClipboardCase>);

struct MoveCase {
  const char* name;
  Point first;  // pen points
  Point second;
  std::string pick_up;  // keys at the pick-up prompt
  std::string status;   // the status line after them
  std::string drag;     // the keys after that, the put-down included
  Point image;          // where the image's top-left corner ends
  Point pen;            // the pen position at the end
};

class MoveCommand : public ::testing::TestWithParam<MoveCase> {};

// The picked-up rectangle turns black where it was and shows, combined with
// XOR, where it is put down; whatever it passed over is as it was.
TEST_P(MoveCommand, DragsTheImageWithXor) {
  const MoveCase& c = GetParam();
  const std::string keys = "l <Enter> w " + SetAt(c.first.x, c.first.y) + SetAt(c.second.x, c.second.y) +
                           "<snap picked> " + c.pick_up + " <snap after> " + c.drag;
  const PaintRun run = RunPaint(kPastTitle + keys, {}, {{"NOISE.EGA", NoiseFile()}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("picked", 1)), "Hit [SPACEBAR] to pick up or [ESC] to exit.");
  EXPECT_EQ(Trimmed(run.Row("after", 1)), c.status);
  const int left = std::min(c.first.x, c.second.x), right = std::max(c.first.x, c.second.x);
  const int top = std::min(c.first.y, c.second.y), bottom = std::max(c.first.y, c.second.y);
  const Page want =
      XorPut(XorPut(kNoise, left, top, right, bottom, left, top), left, top, right, bottom, c.image.x, c.image.y);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaWithCursor(want, c.pen.x, c.pen.y)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

const std::string kTooLarge = "Area covered is too large to move.  Strike any key to return to program.";

INSTANTIATE_TEST_SUITE_P(
    Table, MoveCommand,
    ::testing::Values(
        MoveCase{"PutDownAtOnce", {200, 100}, {230, 115}, "<Space>", kDragPrompt, "<Space>", {200, 100}, {198, 98}},
        MoveCase{"RightAndBackLeft",
                 {200, 100},
                 {230, 115},
                 "<F3>",
                 kDragPrompt,
                 "<Right> <Left> <F3>",
                 {200, 100},
                 {198, 98}},
        MoveCase{"CornersLowerRightFirst",
                 {230, 115},
                 {200, 100},
                 "<Space>",
                 kDragPrompt,
                 "6 <Space>",
                 {216, 100},
                 {214, 98}},
        // Across the busy picture in 16 and 12 pixel steps.
        MoveCase{"FastAcross",
                 {200, 100},
                 {230, 115},
                 "<Space>",
                 kDragPrompt,
                 "6 6 6 2 6 6 <Space>",
                 {280, 112},
                 {278, 110}},
        MoveCase{"StraightKeys",
                 {200, 100},
                 {230, 115},
                 "<Space>",
                 kDragPrompt,
                 "8 4 2 2 6 6 <Up> <Left> <Down> <Down> <Right> <Right> <Right> <Space>",
                 {220, 113},
                 {218, 111}},
        MoveCase{"DiagonalKeys",
                 {200, 100},
                 {230, 115},
                 "<Space>",
                 kDragPrompt,
                 "7 <Home> 3 <PgDn> <PgDn> 9 <PgUp> 1 <End> <End> <Space>",
                 {200, 102},
                 {198, 100}},
        // Only Space or F3 put it down; the pick-up prompt takes no pen key.
        MoveCase{"OtherKeysIgnored",
                 {200, 100},
                 {230, 115},
                 "6 x <Enter> <Space>",
                 kDragPrompt,
                 "<Esc> x <Enter> <F1> 6 <Esc> <Space>",
                 {216, 100},
                 {214, 98}},
        MoveCase{
            "EscAtPickUpChangesNothing", {200, 100}, {230, 115}, "<Esc>", kStatus + "Move", "", {200, 100}, {228, 113}},
        // Limits: the left edge goes to x 4, the top to 10; an increase past
        // the right or bottom limit is not made.
        MoveCase{
            "LeftEdgeGoesToFour", {2, 200}, {20, 210}, "<Space>", kDragPrompt, "<Left> <Space>", {4, 200}, {2, 198}},
        MoveCase{"RightLimit",
                 {602, 200},
                 {632, 210},
                 "<Space>",
                 kDragPrompt,
                 "6 <Right> <Right> <Right> <Space>",
                 {606, 200},
                 {604, 198}},
        MoveCase{"TopLimit", {102, 10}, {122, 22}, "<Space>", kDragPrompt, "8 <Up> 2 <Space>", {102, 22}, {100, 20}},
        MoveCase{"BottomLimit",
                 {102, 332},
                 {122, 342},
                 "<Space>",
                 kDragPrompt,
                 "<Down> 2 <Down> <Down> <Down> <Down> <End> <Space>",
                 {100, 336},
                 {98, 334}},
        MoveCase{
            "FullWidthUpTo103Rows", {2, 10}, {637, 113}, "<Space>", kDragPrompt, "<Down> <Space>", {2, 11}, {0, 9}},
        MoveCase{
            "FullWidthFrom104RowsRefused", {2, 10}, {637, 114}, "<Space>", kTooLarge, "<Space>", {2, 10}, {635, 112}}),
    CaseName<MoveCase>);

}  // namespace
}  // namespace paint_test
