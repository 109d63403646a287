// The text tool: characters and box-drawing keys typed as 8 x 8 cells onto the
// picture, the moves and line ends at the page edges, Backspace, and where the
// pen is left.
#include <gtest/gtest.h>

#include "paint/tools/text_tool.h"
#include "paint_run.h"
#include "surface/surface.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// A character typed at (x, y): its glyph in the pen colour, the rest of the cell black.
struct Typed {
  uint8_t ch;
  int x;
  int y;
};

std::vector<Dot> TypedCells(const std::vector<Typed>& typed, std::vector<Dot> under = {}) {
  std::vector<Dot> dots;
  for (const Dot& d : under) {
    bool covered = false;
    for (const Typed& t : typed) covered = covered || (d.x >= t.x && d.x < t.x + 8 && d.y >= t.y && d.y < t.y + 8);
    if (!covered) dots.push_back(d);
  }
  for (const Typed& t : typed) {
    const uint8_t* glyph = surface::Glyph8(t.ch);
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (glyph[row] & (0x80 >> col)) dots.push_back({t.x + col, t.y + row, 7});
      }
    }
  }
  return dots;
}

// The filled box (100, 100)-(140, 140) the Draw Box tool leaves for "kBox" keys.
const std::string kBox = GoToKeys(100, 100) + "b <Space> 3333 <Space> y ";
std::vector<Dot> BoxDots(int skip_x = -1, int skip_y = -1) {
  std::vector<Dot> dots;
  for (int y = 100; y <= 140; ++y) {
    for (int x = 100; x <= 140; ++x) {
      if (x >= skip_x && x < skip_x + 8 && y >= skip_y && y < skip_y + 8) continue;
      dots.push_back({x, y, 7});
    }
  }
  return dots;
}

struct TextCase {
  const char* name;
  std::string keys;  // after the title screen
  std::vector<Dot> dots;
  int pen_x;
  int pen_y;
};

class TypedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedText, LeavesTheCellsAndThePenWhereTheKeysSay) {
  const TextCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(c.dots, c.pen_x, c.pen_y)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedText,
    ::testing::Values(
        TextCase{"TwoLetters", "t A b <Esc>", TypedCells({{'A', 320, 180}, {'b', 328, 180}}), 336, 180},
        TextCase{"NothingTyped", "t <Esc>", {}, 320, 180},
        TextCase{"DoubleLinesOnFunctionKeys", "t <F1> <F3> <F5> <F10> <Alt-=> <Esc>",
                 TypedCells({{201, 320, 180}, {200, 328, 180}, {205, 336, 180}, {204, 344, 180}, {206, 352, 180}}), 360,
                 180},
        TextCase{"SingleLinesWithAlt", "t <Alt-F1> <Alt-F4> <Alt-F6> <Alt-F10> <Alt-8> <Esc>",
                 TypedCells({{218, 320, 180}, {217, 328, 180}, {179, 336, 180}, {195, 344, 180}, {197, 352, 180}}), 360,
                 180},
        // Over a picture a character replaces its whole cell; an extended key
        // outside the key table types a blank cell.
        TextCase{"OverAPicture", kBox + GoToKeys(122, 122) + "t A <Ins> <Esc>",
                 TypedCells({{'A', 120, 120}, {' ', 128, 120}}, BoxDots()), 136, 120},
        TextCase{"ArrowsMoveByCells", "t <Right> <Down> <Down> <Left> <Up> <PgDn> <Home> <End> <PgUp> A <Esc>",
                 TypedCells({{'A', 320, 188}}), 328, 188},
        TextCase{"MovesRefusedAtTheTopLeft", "& t <Up> <Left> <Home> <PgUp> <End> A <Esc>", TypedCells({{'A', 0, 8}}),
                 8, 8},
        // The start is pulled in to (630, 340), and no move leaves the range.
        TextCase{"MovesRefusedAtTheBottomRight", "# t <Down> <Right> <PgDn> <End> <PgUp> A <Esc>",
                 TypedCells({{'A', 630, 340}}), 6, 340},
        // 624 + 8 is past 631: the next cell is on the next line at 632 mod 8 = 0.
        TextCase{"WrapsToTheLeftEdge", GoToKeys(626, 102) + "t A B <Esc>", TypedCells({{'A', 624, 100}, {'B', 0, 108}}),
                 8, 108},
        TextCase{"EnterStartsTheLineInTheSamePhase", GoToKeys(103, 102) + "t A <Enter> B <Esc>",
                 TypedCells({{'A', 101, 100}, {'B', 5, 108}}), 13, 108},
        TextCase{"EnterOnTheBottomLineStays", "# t <Enter> A <Esc>", TypedCells({{'A', 6, 340}}), 14, 340},
        TextCase{"WrapOnTheBottomLineStays", "# t A B <Esc>", TypedCells({{'A', 630, 340}, {'B', 6, 340}}), 14, 340},
        // Backspace blanks exactly the cell to the left and steps back.
        TextCase{"BackspaceBlanksTheCellToTheLeft", kBox + GoToKeys(122, 122) + "t <BkSp> <Esc>", BoxDots(112, 120),
                 112, 120},
        TextCase{"BackspaceOverTyping", "t A B <BkSp> C <Esc>", TypedCells({{'A', 320, 180}, {'C', 328, 180}}), 336,
                 180},
        TextCase{"BackspaceAtTheLeftEdgeDoesNothing", GoToKeys(9, 102) + "t <BkSp> A <Esc>",
                 TypedCells({{'A', 7, 100}}), 15, 100},
        // The pen never comes back left of x = 2.
        TextCase{"EscAtTheLeftEdge", "& t <Esc>", {}, 2, 8},
        TextCase{"EscAfterAWrap", GoToKeys(627, 102) + "t A <Esc>", TypedCells({{'A', 625, 100}}), 2, 108}),
    CaseName<TextCase>);

TEST(TextTool, ShowsTheKeysAndABlockCursorInPlaceOfThePen) {
  const PaintRun run = RunPaint(kPastTitle + "t <snap start> A <snap typed> ? B <snap paused> <Esc>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string header = "[Esc]:Stop  F1╔  F2╗  F3╚  F4╝  F5═  F6║  F7╣  F8╩  F9╦  F10╠  Alt+ ╬";
  EXPECT_EQ(Trimmed(run.Row("start", 1)), header);
  // The block cursor at the text position; no pen cursor.
  std::vector<Dot> block;
  for (int y = 180; y < 188; ++y) {
    const std::vector<Dot> row = DotRow(320, 327, y, 7);
    block.insert(block.end(), row.begin(), row.end());
  }
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("start")), ExpectedArea(block, kNoCursor, kNoCursor)), "");
  // The typed "A" stays in the scratch cell at column 79; a pause clears the
  // status line and the keys are shown again.
  EXPECT_EQ(Trimmed(run.Row("typed", 1)), header + std::string(79 - 1 - Cells(header).size(), ' ') + "A");
  EXPECT_EQ(Trimmed(run.Row("paused", 1)), header + std::string(79 - 1 - Cells(header).size(), ' ') + "B");
}

TEST(TextTool, TheEndOfAMacroTypesNothing) {
  const PaintRun run = RunPaint("<Esc>", {"TYPE.MAC"}, {{"TYPE.MAC", "tA"}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(TypedCells({{'A', 320, 180}}), 328, 180)), "");
}

TEST(TypedCharacter, FollowsTheKeyTable) {
  const std::pair<surface::KeyString, uint8_t> table[] = {
      {surface::ExtendedKey(61), 200},
      {surface::ExtendedKey(68), 204},
      {surface::ExtendedKey(104), 218},
      {surface::ExtendedKey(113), 195},
      {surface::ExtendedKey(131), 206},
      {surface::ExtendedKey(127), 197},
      {"x", 'x'},
      {surface::ExtendedKey(82), 0},
  };
  for (const auto& [key, ch] : table) EXPECT_EQ(static_cast<uint8_t>(paint::TypedCharacter(key)), ch) << int(ch);
}

}  // namespace
}  // namespace paint_test
