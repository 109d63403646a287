// The fill command: colour and pattern fills, the border walk, the slot bar,
// and the pattern editor with the tile it writes to the pattern file.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "paint/fill/pattern_set.h"
#include "paint_run.h"
#include "surface/surface.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

int At(const std::vector<uint8_t>& page, int x, int y) { return page[static_cast<size_t>(y * 640 + x)]; }

// The attribute a tile gives the page pixel (x, y).
int TileAttr(const paint::Tile& tile, int x, int y) {
  int attr = 0;
  for (int plane = 0; plane < 4; ++plane)
    attr |= ((tile[static_cast<size_t>((y % 8) * 4 + plane)] >> (7 - x % 8)) & 1) << plane;
  return attr;
}

// True when the 40 x 8 block under slot `slot` is exactly the marker: the
// arrow of character 24 in attribute 7 on black.
bool MarkerUnder(const std::vector<uint8_t>& page, int slot) {
  const uint8_t* arrow = surface::Glyph8(24);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int lit = x >= 16 && x < 24 && ((arrow[y] >> (23 - x)) & 1) ? 7 : 0;
      if (At(page, 40 * slot + x, 8 + y) != lit) return false;
    }
  }
  return true;
}

// A closed square outline in attribute 15 around (322..342, 182..202), drawn
// with the pen, and the pen moved to the point (332, 192) inside it.
const std::string kOutline = "k f f <Enter> d 66 22 44 88 m " + GoToKeys(332, 192);

std::vector<Dot> OutlineWith(const std::function<int(int, int)>& inside) {
  std::vector<Dot> dots;
  for (int y = 182; y <= 202; ++y) {
    for (int x = 322; x <= 342; ++x) {
      const bool edge = x == 322 || x == 342 || y == 182 || y == 202;
      dots.push_back({x, y, edge ? 15 : inside(x, y)});
    }
  }
  return dots;
}

struct OutlineCase {
  const char* name;
  std::string keys;
  std::function<int(int, int)> inside;
};

class FillInsideOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(FillInsideOutline, StopsAtTheOutline) {
  const OutlineCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + kOutline + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(OutlineWith(c.inside), 330, 190)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillInsideOutline,
    ::testing::Values(OutlineCase{"Colour", "z c 4 <Enter>", [](int, int) { return 4; }},
                      OutlineCase{"ColourOfTheOutline", "z C f <Enter>", [](int, int) { return 15; }},
                      OutlineCase{"Pattern", "z p 2 <Enter>",
                                  [](int x, int y) { return TileAttr(paint::DefaultTile(2), x, y); }},
                      OutlineCase{"PatternByLetterAfterMoving", "z P <Right> c <Enter>",
                                  [](int x, int y) { return TileAttr(paint::DefaultTile(12), x, y); }}),
    CaseName<OutlineCase>);

std::vector<Dot> Everywhere(const std::function<int(int, int)>& attr) {
  std::vector<Dot> dots;
  for (int y = 8; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) dots.push_back({x, y, attr(x, y)});
  }
  return dots;
}

// The page is built when the case runs, not while the cases register, so no
// run of the test program pays for it unless it runs the case.
struct NoBorderCase {
  const char* name;
  std::string keys;
  std::function<int(int, int)> attr;
};

class FillWithoutBorder : public ::testing::TestWithParam<NoBorderCase> {};

// A line of 7 left of the pen (x 322, y 172-181), nothing to its right on the pen's row.
TEST_P(FillWithoutBorder, IsBoundedByThePageAlone) {
  const NoBorderCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d 8 m 6 " + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(Everywhere(c.attr), 330, 170)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

bool OnTheLine(int x, int y) { return x == 322 && y >= 172 && y <= 181; }

INSTANTIATE_TEST_SUITE_P(Table, FillWithoutBorder,
                         ::testing::Values(
                             // Every connected pixel not of the fill colour takes it, the line too.
                             NoBorderCase{"ColourSpreadsOverEverything", "z c 4 <Enter>", [](int, int) { return 4; }},
                             // A tile fill takes the area of the start pixel's own attribute.
                             NoBorderCase{"PatternSpreadsOverTheBlack", "z p 2 <Enter>",
                                          [](int x, int y) {
                                            return OnTheLine(x, y) ? 7 : TileAttr(paint::DefaultTile(2), x, y);
                                          }}),
                         CaseName<NoBorderCase>);

// A wall of attribute 7, x 318-322, from the drawing area's top row 8 to its
// bottom row 349 (pen width 5), and the pen moved to the point (100, 200) left
// of it. The status line above row 8 holds the slot bar while the fill runs.
std::string WallKeys() {
  std::string keys = "r 5 " + GoToKeys(320, 11) + "d <Up> ";
  for (int i = 0; i < 33; ++i) keys += "2 ";
  for (int i = 0; i < 7; ++i) keys += "<Down> ";
  return keys + "m " + GoToKeys(100, 200);
}

class FillBesideAWall : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(FillBesideAWall, StaysOnItsSide) {
  const OutlineCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + WallKeys() + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  std::vector<Dot> dots;
  for (int y = 8; y < 350; ++y) {
    for (int x = 0; x <= 322; ++x) dots.push_back({x, y, x >= 318 ? 7 : c.inside(x, y)});
  }
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(dots, 98, 198)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(Table, FillBesideAWall,
                         ::testing::Values(OutlineCase{"Colour", "z c 4 <Enter>", [](int, int) { return 4; }},
                                           OutlineCase{
                                               "Pattern", "z p 2 <Enter>",
                                               [](int x, int y) { return TileAttr(paint::DefaultTile(2), x, y); }}),
                         CaseName<OutlineCase>);

struct NothingCase {
  const char* name;
  std::string keys;
};

class FillNothing : public ::testing::TestWithParam<NothingCase> {};

TEST_P(FillNothing, LeavesThePageAsItWas) {
  const NothingCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d 66 <snap before> " + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  ASSERT_FALSE(run.Pixels("before").empty());
  EXPECT_EQ(run.Pixels("end"), run.Pixels("before"));
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
}

INSTANTIATE_TEST_SUITE_P(Table, FillNothing,
                         ::testing::Values(NothingCase{"ExitInTheMenu", "z x"}, NothingCase{"EscInTheMenu", "z <Esc>"},
                                           NothingCase{"EscInTheColours", "z c 4 <Esc>"},
                                           NothingCase{"EnterOnTheEscSlot", "z p <Enter>"},
                                           NothingCase{"ZeroIsTheEscSlot", "z p 5 0 <Enter>"},
                                           NothingCase{"SpaceOnTheEscSlot", "z p <Space>"},
                                           NothingCase{"EscOnATile", "z p 5 <Esc>"},
                                           NothingCase{"LeftWrapsBackToTheEscSlot", "z p <Left> <Right> <Enter>"}),
                         CaseName<NothingCase>);

TEST(SlotBar, TileSlotsShowTheTilesBesideTheEscSlot) {
  const PaintRun run = RunPaint(kPastTitle + "z p <snap tiles> <Left> <snap last> <Esc>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("tiles", 1).substr(0, 5), "[ESC]");
  const std::vector<uint8_t> tiles = run.Pixels("tiles");
  ASSERT_FALSE(tiles.empty());
  for (int k = 1; k < 16; ++k) {
    EXPECT_EQ(At(tiles, 40 * k, 4), 1) << "frame of " << k;
    EXPECT_EQ(At(tiles, 40 * k + 39, 0), 1) << "frame of " << k;
    size_t wrong = 0;
    for (int y = 1; y <= 6; ++y) {
      for (int x = 40 * k + 1; x <= 40 * k + 38; ++x) wrong += At(tiles, x, y) != TileAttr(paint::DefaultTile(k), x, y);
    }
    EXPECT_EQ(wrong, 0u) << "slot " << k;
  }
  EXPECT_TRUE(MarkerUnder(tiles, 0));
  const std::vector<uint8_t> last = run.Pixels("last");
  ASSERT_FALSE(last.empty());
  EXPECT_TRUE(MarkerUnder(last, 15));
  EXPECT_FALSE(MarkerUnder(last, 0));
}

TEST(FillCommand, MacroEndingInTheMenuGoesToTheColours) {
  const PaintRun run = RunPaint("<snap bar> 4 <Enter>", {"FILL.MAC"}, {{"FILL.MAC", "Z"}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> bar = run.Pixels("bar");
  ASSERT_FALSE(bar.empty());
  for (int k = 0; k < 16; ++k) EXPECT_EQ(At(bar, 40 * k + 20, 4), k) << "swatch " << k;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(Everywhere([](int, int) { return 4; }), 320, 180)),
            "");
}

// Tile 1 as the editor leaves it below: (0,0) 7 -> 8, (1,0) 7 -> 9, (1,1) 4 -> 5,
// and (3,2) sixteen steps round to its own 7 again.
const std::array<std::string_view, 8> kEditedTileOne = {"89777777", "45474444", "44474444", "44474444",
                                                        "77777777", "44444447", "44444447", "44444447"};

// The cell (c, r) of the editor grid and what it shows.
int CellColour(const std::vector<uint8_t>& page, int c, int r) { return At(page, 230 + 25 * c, 10 + 25 * r); }

TEST(PatternEditor, EditsATileCellByCellAndTheFileHoldsItAfterQuitting) {
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "<Space> ";
  // The "?" pause answered with Space blanks the status line, over the grid's top row;
  // it must be back before the cell is filled.
  const std::string script = kPastTitle +
                             "d 66 m <snap before> z p 1 <Space> <snap editor> ? <Space> <Right> <Space> "
                             "<Space> <Down> <Space> <snap five> <Down> <Right> <Right> " +
                             sixteen + "<Left> <Left> <Left> <Left> <Up> <Up> <Up> <Up> <snap corner> <Esc> " +
                             "<snap bar> <Esc> <snap picture> x n y";
  const PaintRun run = RunPaint(script);
  ASSERT_EQ(run.result.status, 0) << run.result.output;

  const paint::Tile original = paint::DefaultTile(1);
  const paint::Tile edited = paint::EncodeTile(kEditedTileOne);
  const std::vector<uint8_t> editor = run.Pixels("editor");
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(Trimmed(run.Row("editor", 34)), std::string(16, ' ') + "Use cursor keys to choose the pixel to change.");
  EXPECT_EQ(Trimmed(run.Row("editor", 36)), std::string(26, ' ') + "[SPACEBAR] changes color.");
  EXPECT_EQ(Trimmed(run.Row("editor", 38)), std::string(18, ' ') + "Strike [ESCAPE] to return to pattern menu.");
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(At(editor, i, 8), 7);
    EXPECT_EQ(At(editor, 8, i), 7);
  }
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int want = TileAttr(original, c, r);
      EXPECT_EQ(At(editor, c, r), want) << "sample " << c << "," << r;
      // Whole cells, corner to corner inside the frame.
      EXPECT_EQ(At(editor, 221 + 25 * c, 1 + 25 * r), want) << "cell " << c << "," << r;
      EXPECT_EQ(At(editor, 244 + 25 * c, 24 + 25 * r), want) << "cell " << c << "," << r;
    }
  }
  // The cell cursor turns the frame of cell (0, 0) to 4; the other frames stay 7.
  for (int i = 0; i <= 25; ++i) {
    EXPECT_EQ(At(editor, 220 + i, 0), 4);
    EXPECT_EQ(At(editor, 245, i), 4);
    EXPECT_EQ(At(editor, 270, i), 7);
    EXPECT_EQ(At(editor, 220 + i, 200), 7);
  }

  const std::vector<uint8_t> five = run.Pixels("five");
  ASSERT_FALSE(five.empty());
  EXPECT_EQ(CellColour(five, 0, 0), 8);
  EXPECT_EQ(CellColour(five, 1, 0), 9);
  EXPECT_EQ(CellColour(five, 1, 1), 5);
  EXPECT_EQ(CellColour(five, 0, 1), 4);
  for (int i = 0; i <= 25; ++i) EXPECT_EQ(At(five, 245 + i, 25), 4) << "frame under the cursor";
  // Moving the cursor put the frame of the first cell back.
  EXPECT_EQ(At(five, 230, 0), 7);

  const std::vector<uint8_t> corner = run.Pixels("corner");
  ASSERT_FALSE(corner.empty());
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) EXPECT_EQ(CellColour(corner, c, r), TileAttr(edited, c, r)) << c << "," << r;
  }
  EXPECT_EQ(At(corner, 230, 0), 4);
  EXPECT_EQ(At(corner, 295, 60), 7);

  // Back on the bar: slot 1 shows the edited tile and the marker is on slot 0.
  const std::vector<uint8_t> bar = run.Pixels("bar");
  ASSERT_FALSE(bar.empty());
  size_t wrong = 0;
  for (int y = 1; y <= 6; ++y) {
    for (int x = 41; x <= 78; ++x) wrong += At(bar, x, y) != TileAttr(edited, x, y);
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_TRUE(MarkerUnder(bar, 0));
  EXPECT_EQ(run.Pixels("picture"), run.Pixels("before"));

  const std::string file = run.File("KALMOTH.PAT");
  ASSERT_EQ(file.size(), 672u);
  EXPECT_EQ(file.substr(32, 32), std::string(edited.begin(), edited.end()));
  for (int t = 2; t <= 20; ++t) {
    const paint::Tile tile = paint::DefaultTile(t);
    EXPECT_EQ(file.substr(static_cast<size_t>(t) * 32, 32), std::string(tile.begin(), tile.end())) << "tile " << t;
  }
}

TEST(PatternEditor, EscAtOnceKeepsTheTileAndLeavesThePictureAlone) {
  const PaintRun run = RunPaint(kPastTitle + "d 66 m 2 z p f <Space> <Right> <Down> <F1> x <Esc> f <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // Tile 15 was filled as it always was: the rings cover the black, the drawn row stays.
  const std::vector<uint8_t> end = run.Pixels("end");
  ASSERT_FALSE(end.empty());
  const paint::Tile tile = paint::DefaultTile(15);
  EXPECT_EQ(At(end, 100, 100), TileAttr(tile, 100, 100));
  EXPECT_EQ(At(end, 500, 300), TileAttr(tile, 500, 300));
  EXPECT_EQ(At(end, 330, 182), 7);
}

}  // namespace
}  // namespace paint_test
