/*
 * Checks text output, read-back, scrolling, clearing and cursor state by calling the surface's
 * functions and then looking at the page arrays behind them. In graphics mode a character is only
 * pixels, so reading it back means matching the cell against the font; in text mode it is a stored
 * code with its colours. The fixture's helpers reach pixels and cells directly, past the functions
 * under test. A mode change clears the new mode's pages and resets grid and cursor, so a test that
 * needs a prepared picture enters the mode first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "surface/surface.h"

namespace surface {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSurface(s_); }

  // The 80 by 43 grid gives cells of 8 by 8 pixels, which the pixel arithmetic in the graphics
  // tests relies on. A failed ASSERT here leaves only this helper, not the test that called it.
  void EnterGraphics() {
    SetScreenMode(s_, Mode::Graphics, 0, 0);
    ASSERT_EQ(s_.rows, 43);
    ASSERT_EQ(s_.cols, 80);
  }
  uint8_t& Pixel(int page, int x, int y) {
    return s_.pages[static_cast<size_t>(page)][static_cast<size_t>(y) * kWidth + x];
  }
  // Rows and columns count from 1. The stride is kMaxTextCols whatever the grid, so rows beyond
  // the current grid can be reached too.
  TextCell& Cell(int page, int row, int col) {
    return s_.text_pages[static_cast<size_t>(page)][static_cast<size_t>(row - 1) * kMaxTextCols + (col - 1)];
  }
  void FillPage(int page, uint8_t attr) { std::fill(s_.pages[page].begin(), s_.pages[page].end(), attr); }
  // Empty text only moves the cursor, or ends the line there when eol is set.
  void PrintAt(int row, int col, std::string_view text, bool eol = false) {
    MoveCursor(s_, row, col);
    WriteText(s_, text, eol);
  }

  Surface s_;
};

// ---- Graphics overlay ----

TEST_F(TextTest, GraphicsCellIsDrawnWholeOverThePicture) {
  EnterGraphics();
  FillPage(0, 5);
  // The overlay is page-absolute: a viewport does not move or clip it.
  s_.viewport = Viewport{true, 100, 100, 200, 200};
  SetColors(s_, 14);
  PrintAt(1, 1, "H");
  const uint8_t* glyph = Glyph8('H');
  for (int y = 0; y < 8; ++y) {
    // Unset glyph pixels must turn to 0 rather than keep the 5 of the picture beneath.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(0, x, y), (glyph[y] & (0x80 >> x)) ? 14 : 0) << x << "," << y;
  }
  EXPECT_EQ(Pixel(0, 8, 0), 5);
  EXPECT_EQ(Pixel(0, 0, 8), 5);
  EXPECT_EQ(CursorColumn(s_), 2);

  // A space has no set pixels, so it wipes the whole H.
  PrintAt(1, 1, " ");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(0, x, y), 0) << x << "," << y;
  }
}

TEST_F(TextTest, EveryCodeReadsBackInAnyColour) {
  EnterGraphics();
  struct Grid {
    int cols, rows;
  };
  // Both fonts, and cells two pixels wide a glyph pixel.
  for (const Grid grid : {Grid{80, 43}, Grid{80, 25}, Grid{40, 25}, Grid{40, 43}}) {
    SCOPED_TRACE(std::to_string(grid.cols) + " x " + std::to_string(grid.rows));
    SetTextGrid(s_, grid.cols, grid.rows);
    // A cell not overwritten whole would keep some 9s, and read-back would take them for glyph
    // pixels.
    FillPage(0, 9);
    // Each code in its own cell, in a foreground that changes from code to code.
    for (int code = 0; code < 256; ++code) {
      // The attribute runs from 1 to 15 and is never 0, which would make the glyph vanish: code 14
      // gets 15 and code 15 gets 1.
      SetColors(s_, 1 + code % 15);
      // With 40 columns code 100 lands at row 4, column 21, and code 255 at row 8, so all codes
      // fit even in 25 rows.
      PrintAt(2 + code / grid.cols, 1 + code % grid.cols, std::string(1, static_cast<char>(code)));
    }
    for (int code = 0; code < 256; ++code) {
      // These three codes have empty glyphs, so their cells read as a space with no colour.
      const bool blank = code == 0 || code == 32 || code == 255;
      const int row = 2 + code / grid.cols, col = 1 + code % grid.cols;
      EXPECT_EQ(ReadScreenChar(s_, row, col), blank ? 32 : code) << "code " << code;
      EXPECT_EQ(ReadScreenChar(s_, row, col, true), blank ? 0 : 1 + code % 15) << "code " << code;
    }
  }
}

TEST_F(TextTest, GraphicsReadBackCountsAnyAttributeAndRejectsOtherPictures) {
  EnterGraphics();
  // Box characters and arrows drawn pixel by pixel in mixed attributes.
  const int codes[] = {179, 186, 196, 205, 201, 187, 200, 188, 206, 218, 24, 25, 26, 27};
  for (int i = 0; i < static_cast<int>(std::size(codes)); ++i) {
    const uint8_t* glyph = Glyph8(static_cast<uint8_t>(codes[i]));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Row 11 starts at pixel row 80. The sum x + y is at most 14, so the attribute stays
        // within 1 to 15 and a set pixel never becomes 0.
        if (glyph[y] & (0x80 >> x)) Pixel(0, 8 * i + x, 80 + y) = static_cast<uint8_t>(1 + (x + y) % 15);
      }
    }
    EXPECT_EQ(ReadScreenChar(s_, 11, i + 1), codes[i]) << codes[i];
  }
  // The colour of a cell is its first pixel that is not 0, scanning row by row; for code 179 that
  // is the fourth pixel of the top row.
  EXPECT_EQ(ReadScreenChar(s_, 11, 1, true), Pixel(0, 3, 80));
  // A cell holding no glyph of the font reads as a blank.
  for (int x = 0; x < 8; ++x) Pixel(0, 8 * 40 + x, 80 + x) = 4;
  EXPECT_EQ(ReadScreenChar(s_, 11, 41), 32);
  EXPECT_EQ(ReadScreenChar(s_, 12, 1), 32);
  EXPECT_EQ(ReadScreenChar(s_, 12, 1, true), 0);
  // Outside the grid: a blank, never a read past the page.
  EXPECT_EQ(ReadScreenChar(s_, 44, 1), 32);
  EXPECT_EQ(ReadScreenChar(s_, 1, 81), 32);
  EXPECT_EQ(ReadScreenChar(s_, 0, 0), 32);
}

TEST_F(TextTest, GraphicsTextScrollsPastRow43) {
  EnterGraphics();
  // Pixel rows 344-349 belong to no text row and never move.
  for (int y = 344; y < kHeight; ++y) std::fill_n(&Pixel(0, 0, y), kWidth, uint8_t{6});
  PrintAt(1, 1, "A");
  PrintAt(2, 1, "B");
  // The cursor is left at column 81 with the wrap pending, so row 1 still holds its A.
  PrintAt(43, 1, std::string(80, 'Y'));  // a full last row waits for the next character
  EXPECT_EQ(ReadScreenChar(s_, 1, 1), 'A');
  EXPECT_EQ(ReadScreenChar(s_, 43, 80), 'Y');

  // The wrap lifts the Y row from 43 to 42 and puts Z on 43; the line end then lifts them to 41
  // and 42.
  WriteText(s_, "Z", true);  // wraps onto a new last row, then the line end scrolls once more
  EXPECT_EQ(ReadScreenChar(s_, 1, 1), 32);
  EXPECT_EQ(ReadScreenChar(s_, 41, 1), 'Y');
  EXPECT_EQ(ReadScreenChar(s_, 42, 1), 'Z');
  EXPECT_EQ(ReadScreenChar(s_, 42, 2), 32);
  // These pixel rows are text row 43, left blank by the second scroll.
  for (int y = 336; y < 344; ++y) ASSERT_EQ(std::count(&Pixel(0, 0, y), &Pixel(0, 0, y) + kWidth, 0), kWidth) << y;
  for (int y = 344; y < kHeight; ++y) ASSERT_EQ(Pixel(0, 320, y), 6) << y;
  EXPECT_EQ(CursorRow(s_), 43);
  EXPECT_EQ(CursorColumn(s_), 1);

  // The next page's contents are not touched by scrolling the active one.
  FillPage(1, 3);
  // With no text, the line end alone scrolls once, taking the Y row from 41 to 40.
  PrintAt(43, 1, "", true);
  EXPECT_EQ(Pixel(1, 0, 0), 3);
  EXPECT_EQ(ReadScreenChar(s_, 40, 1), 'Y');
}

// ---- Text mode ----

TEST_F(TextTest, TextModeWritesCellsWrapsAndScrollsTheActivePage) {
  // The surface is already in text mode, so this only selects pages: output goes to page 2 while
  // page 0 is shown.
  SetScreenMode(s_, Mode::Text, 2, 0);
  SetColors(s_, 14, 1);
  // Control characters are shown as their glyphs; only the flag ends a line.
  PrintAt(1, 79, "\r\n\x1a");
  EXPECT_EQ(Cell(2, 1, 79).ch, '\r');
  EXPECT_EQ(Cell(2, 1, 80).ch, '\n');
  EXPECT_EQ(Cell(2, 2, 1).ch, 0x1a);
  EXPECT_EQ(Cell(2, 2, 1).fg, 14);
  EXPECT_EQ(Cell(2, 2, 1).bg, 1);
  EXPECT_EQ(Cell(0, 1, 79).ch, 32);
  EXPECT_EQ(ReadScreenChar(s_, 2, 1), 0x1a);
  // A text cell's colour reads as foreground plus 16 times background, here 30.
  EXPECT_EQ(ReadScreenChar(s_, 2, 1, true), 14 + 16 * 1);

  // The colours change before the scroll to show that the new last row takes the current ones, not
  // those of the row it replaces.
  SetColors(s_, 2, 4);
  PrintAt(25, 1, "last", true);
  EXPECT_EQ(Cell(2, 1, 1).ch, 0x1a);  // row 2 moved up to row 1
  EXPECT_EQ(Cell(2, 24, 1).ch, 'l');
  EXPECT_EQ(Cell(2, 25, 1).ch, 32);
  EXPECT_EQ(Cell(2, 25, 1).fg, 2);
  EXPECT_EQ(Cell(2, 25, 1).bg, 4);
  EXPECT_EQ(CursorRow(s_), 25);
}

// A positive n moves the rows up, a negative one moves them down, and 0 blanks the rectangle.
struct ScrollCase {
  const char* name;
  int n;
};

class ScrollWindowTest : public TextTest, public ::testing::WithParamInterface<ScrollCase> {};

// A page of distinct characters, then one scroll of the rectangle rows 3-6,
// columns 5-10, checked against where each cell must have come from.
TEST_P(ScrollWindowTest, MovesOnlyTheRectangle) {
  const int n = GetParam().n;
  // Codes run from 33 to 232, so none equals the blank's 32, and the rows of the rectangle differ
  // within a column, so a wrong source row shows.
  auto original = [](int r, int c) { return static_cast<uint8_t>(33 + (r * 80 + c) % 200); };
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) Cell(0, r, c) = TextCell{original(r, c), 7, 1};
  }
  ScrollWindow(s_, 3, 5, 6, 10, n, 12);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const TextCell got = Cell(0, r, c);
      const bool inside = r >= 3 && r <= 6 && c >= 5 && c <= 10;
      // For n = 1 row 3 comes from row 4 and row 6 is blanked; for n = -2 row 5 comes from row 3
      // and rows 3 and 4 are blanked. Since r is positive, adding even the smallest int does not
      // overflow.
      const int from = r + n;
      if (!inside) {
        ASSERT_EQ(got.ch, original(r, c)) << r << "," << c;
        ASSERT_EQ(got.bg, 1);
      } else if (n != 0 && from >= 3 && from <= 6) {
        ASSERT_EQ(got.ch, original(from, c)) << r << "," << c;
      } else {
        ASSERT_EQ(got.ch, 32) << r << "," << c;
        ASSERT_EQ(got.fg, 12);
        // Blanks take the foreground passed in but always background 0, unlike those of ordinary
        // text scrolling.
        ASSERT_EQ(got.bg, 0);
      }
    }
  }
}

// UpHeight equals the four rows of the rectangle, the first count that leaves nothing to move.
// Huge is the smallest int, whose negation does not fit in an int, so the count must be widened
// before its sign is changed.
INSTANTIATE_TEST_SUITE_P(Counts, ScrollWindowTest,
                         ::testing::Values(ScrollCase{"UpOne", 1}, ScrollCase{"UpThree", 3}, ScrollCase{"DownOne", -1},
                                           ScrollCase{"DownTwo", -2}, ScrollCase{"Zero", 0}, ScrollCase{"UpHeight", 4},
                                           ScrollCase{"DownPastHeight", -9}, ScrollCase{"Huge", -2147483647 - 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(TextTest, ScrollWindowClampsAndIgnoresWhatItCannotScroll) {
  // The fill covers the whole stored page, not just the 25 rows in use, so a write below the grid
  // would be seen.
  for (int r = 1; r <= kMaxTextRows; ++r) {
    for (int c = 1; c <= kMaxTextCols; ++c) Cell(0, r, c).ch = 'x';
  }
  ScrollWindow(s_, 6, 5, 3, 10, 1, 7);  // reversed
  ScrollWindow(s_, 3, 10, 6, 5, 1, 7);
  EXPECT_EQ(Cell(0, 4, 7).ch, 'x');
  ScrollWindow(s_, 20, 70, 99, 99, 0, 7);  // reaches past the 80 x 25 grid
  EXPECT_EQ(Cell(0, 25, 80).ch, 32);
  EXPECT_EQ(Cell(0, 20, 70).ch, 32);
  EXPECT_EQ(Cell(0, 26, 80).ch, 'x');
  EXPECT_EQ(Cell(0, 19, 80).ch, 'x');

  SetScreenMode(s_, Mode::Graphics, 0, 0);
  FillPage(0, 2);
  ScrollWindow(s_, 1, 1, 43, 80, 0, 7);  // text mode only
  EXPECT_EQ(std::count(s_.pages[0].begin(), s_.pages[0].end(), 2), kWidth * kHeight);
}

// ---- Modes, grid, colours, cursor ----

TEST_F(TextTest, ModeChangeClearsButPageSelectionKeepsContents) {
  SetColors(s_, 3, 1);
  for (int p = 0; p < kTextPages; ++p) Cell(p, 1, 1).ch = 'T';
  // The mode is unchanged, so all pages must keep their mark.
  SetScreenMode(s_, Mode::Text, 3, 1);
  EXPECT_EQ(s_.active_page, 3);
  EXPECT_EQ(s_.visible_page, 1);
  for (int p = 0; p < kTextPages; ++p) EXPECT_EQ(Cell(p, 1, 1).ch, 'T') << p;

  FillPage(0, 4);
  FillPage(1, 4);
  s_.viewport = Viewport{true, 10, 10, 20, 20};
  SetScreenMode(s_, Mode::Graphics, 5, -3);  // clamped to the two graphics pages
  EXPECT_EQ(s_.active_page, 1);
  EXPECT_EQ(s_.visible_page, 0);
  EXPECT_EQ(std::count(s_.pages[0].begin(), s_.pages[0].end(), 0), kWidth * kHeight);
  EXPECT_EQ(std::count(s_.pages[1].begin(), s_.pages[1].end(), 0), kWidth * kHeight);
  EXPECT_FALSE(s_.viewport.active);
  EXPECT_EQ(s_.rows, 43);

  FillPage(0, 4);
  // Selecting pages again within graphics mode must leave the picture alone, down to its last
  // pixel.
  SetScreenMode(s_, Mode::Graphics, 0, 1);
  EXPECT_EQ(Pixel(0, 639, 349), 4);

  // This moves the cursor off row 1, so the reset checked after the mode change is a real one.
  PrintAt(5, 5, "abc");
  SetScreenMode(s_, Mode::Text, 9, 0);
  EXPECT_EQ(s_.active_page, 7);
  EXPECT_EQ(s_.rows, 25);
  EXPECT_EQ(CursorRow(s_), 1);
  for (int p = 0; p < kTextPages; ++p) {
    const TextCell cell = Cell(p, 1, 1);
    EXPECT_EQ(cell.ch, 32);
    // Colours survive both mode changes, and the cleared cells are filled with the 3 on 1 set at
    // the start.
    EXPECT_EQ(cell.fg, 3);
    EXPECT_EQ(cell.bg, 1);
  }
}

TEST_F(TextTest, TextGridKeepsTheModeAndClears) {
  Cell(0, 3, 3).ch = 'k';
  MoveCursor(s_, 10, 10);
  SetTextGrid(s_, 40, 25);
  EXPECT_EQ(s_.mode, Mode::Text);
  EXPECT_EQ(s_.cols, 40);
  EXPECT_EQ(Cell(0, 3, 3).ch, 32);
  EXPECT_EQ(CursorRow(s_), 1);
  EXPECT_EQ(CursorColumn(s_), 1);
  SetTextGrid(s_, 80);  // rows omitted
  EXPECT_EQ(s_.cols, 80);
  EXPECT_EQ(s_.rows, 25);
  SetTextGrid(s_, 80, 43);
  EXPECT_EQ(s_.rows, 43);
  // An unsupported value leaves its setting as it was, but the pages are still cleared and the
  // cursor still goes home.
  SetTextGrid(s_, 13, 7);  // not a grid the display has: unchanged
  EXPECT_EQ(s_.cols, 80);
  EXPECT_EQ(s_.rows, 43);

  EnterGraphics();
  FillPage(0, 5);
  FillPage(1, 5);
  SetTextGrid(s_, 80, 43);
  EXPECT_EQ(s_.mode, Mode::Graphics);
  EXPECT_EQ(Pixel(0, 100, 100), 0);
  // In graphics mode a new grid clears only the active page.
  EXPECT_EQ(Pixel(1, 100, 100), 5);
}

TEST_F(TextTest, ClearScreenTakesTheViewportOrTheWholePage) {
  EnterGraphics();
  FillPage(0, 5);
  // Both corners belong to the viewport, so columns 10 to 30 are cleared while 9 and 31 keep their
  // 5.
  s_.viewport = Viewport{true, 10, 20, 30, 40};
  PrintAt(7, 7, "");
  ClearScreen(s_);
  EXPECT_EQ(Pixel(0, 10, 20), 0);
  EXPECT_EQ(Pixel(0, 30, 40), 0);
  EXPECT_EQ(Pixel(0, 9, 20), 5);
  EXPECT_EQ(Pixel(0, 31, 40), 5);
  EXPECT_EQ(CursorRow(s_), 1);
  ClearScreen(s_, ClearScope::WholePage);
  EXPECT_EQ(std::count(s_.pages[0].begin(), s_.pages[0].end(), 0), kWidth * kHeight);

  SetScreenMode(s_, Mode::Text, 0, 0);
  // Row 43 lies outside the 25-row grid, but clearing fills the stored page to its end.
  Cell(0, 43, 80).ch = 'q';
  SetColors(s_, 10, 6);
  ClearScreen(s_);
  EXPECT_EQ(Cell(0, 43, 80).ch, 32);
  EXPECT_EQ(Cell(0, 43, 80).fg, 10);
  EXPECT_EQ(Cell(0, 43, 80).bg, 6);
}

TEST_F(TextTest, ColoursAndCursorKeepWhatIsOmitted) {
  EnterGraphics();
  FillPage(0, 0);
  SetColors(s_, 12, 9);
  SetColors(s_, kOmitted, kOmitted);
  EXPECT_EQ(s_.fg, 12);
  EXPECT_EQ(s_.bg, 9);
  EXPECT_EQ(Pixel(0, 0, 0), 0);  // the background colour is applied when shown, not stored
  SetColors(s_, kOmitted, 2);
  EXPECT_EQ(s_.fg, 12);

  SetScreenMode(s_, Mode::Text, 0, 0);
  MoveCursor(s_, 30, 99, 1, 9, -5);
  EXPECT_EQ(CursorRow(s_), 25);
  EXPECT_EQ(CursorColumn(s_), 80);
  EXPECT_TRUE(s_.cursor_visible);
  EXPECT_EQ(s_.cursor_start, 7);
  EXPECT_EQ(s_.cursor_end, 0);
  // The omitted column and visibility keep the 80 and true set by the call before.
  MoveCursor(s_, 4, kOmitted, kOmitted, 1, 7);
  EXPECT_EQ(CursorRow(s_), 4);
  EXPECT_EQ(CursorColumn(s_), 80);
  EXPECT_TRUE(s_.cursor_visible);
  EXPECT_EQ(s_.cursor_start, 1);
}

}  // namespace
}  // namespace surface
