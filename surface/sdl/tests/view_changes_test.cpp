/*
 * Checks that a front end can redraw only the bands TakeChanges reports and still end up with the
 * frame a full render gives. Each test first takes the changes once, so that the ShownView holds
 * the starting picture, then alters the surface or the blink phase and takes them again. One test
 * compares whole frames over a table of changes; the others pin exact band edges and the merging
 * of bands. The view carries state between calls, so the order of takes and edits matters.
 */
#include "surface/sdl/view_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "surface/surface.h"

namespace surface {
namespace {

Surface TextScreen() {
  Surface s;
  InitSurface(s);
  SetColors(s, 14, 1);
  ClearScreen(s, ClearScope::WholePage);
  WriteText(s, "A line of text", true);
  WriteText(s, "Line #: 1   Column #: 1");
  // Leaves the cursor on at row 3, column 5 with shape 6 to 7, so the table's shape case (0 to 7)
  // and hiding case both have something to change.
  MoveCursor(s, 3, 5, 1, 6, 7);
  return s;
}

Surface GraphicsScreen() {
  Surface s;
  InitSurface(s);
  SetScreenMode(s, Mode::Graphics, 0, 0);
  FillBox(s, 10, 10, 200, 100, 4);
  return s;
}

// The frame a front end has after rendering only the bands into the last one.
std::vector<uint32_t> RenderBands(const Surface& s, std::vector<uint32_t> frame, const std::vector<ChangedBand>& bands,
                                  bool whole, bool cursor) {
  // When whole is set the bands are ignored and everything is rendered again.
  if (whole) {
    RenderVisible(s, frame, cursor);
    return frame;
  }
  // Only rows are passed on, so this cannot notice a band that is too narrow;
  // ExpectChangesInsideBands checks the left and right edges.
  for (const ChangedBand& b : bands) RenderVisibleRows(s, frame, cursor, b.top, b.bottom);
  return frame;
}

// Every canvas pixel that differs lies inside one of the bands.
void ExpectChangesInsideBands(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                              const std::vector<ChangedBand>& bands) {
  // Both frames must hold kWidth * kHeight pixels, stored row by row. Band edges are inclusive on
  // all four sides.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      if (before[i] == after[i]) continue;
      bool inside = false;
      for (const ChangedBand& b : bands) inside |= y >= b.top && y <= b.bottom && x >= b.left && x <= b.right;
      ASSERT_TRUE(inside) << "changed outside the bands at " << x << "," << y;
    }
  }
}

TEST(ViewChanges, RenderingOnlyTheChangedBandsGivesTheWholeFrame) {
  const struct {
    const char* name;
    bool graphics;
    bool cursor_before, cursor_after;  // blink phase
    std::function<void(Surface&)> change;
    // The value TakeChanges must give its whole flag after the change.
    bool whole;
  } cases[] = {
      {"nothing", false, true, true, [](Surface&) {}, false},
      {"the cursor blinks off", false, true, false, [](Surface&) {}, false},
      {"the cursor blinks on", false, false, true, [](Surface&) {}, false},
      {"a typed key", false, true, true, [](Surface& s) { WriteText(s, "x"); }, false},
      {"the cursor moves", false, true, true, [](Surface& s) { MoveCursor(s, 20, 70, kOmitted, kOmitted, kOmitted); },
       false},
      {"the cursor's shape", false, true, true, [](Surface& s) { MoveCursor(s, kOmitted, kOmitted, 1, 0, 7); }, false},
      {"the cursor hides", false, true, true, [](Surface& s) { MoveCursor(s, kOmitted, kOmitted, 0, 0, 7); }, false},
      {"the status line", false, true, true,
       [](Surface& s) {
         // Writes on row 25, then returns the cursor to column 6 instead of 5, so text and cursor
         // change in places far apart.
         MoveCursor(s, 25, 1, kOmitted, kOmitted, kOmitted);
         WriteText(s, "Line #: 12  Column #: 40");
         MoveCursor(s, 3, 6, kOmitted, kOmitted, kOmitted);
       },
       false},
      {"a scroll", false, true, true, [](Surface& s) { ScrollWindow(s, 1, 1, 24, 80, 1, 7); }, false},
      {"colours for later text", false, true, true, [](Surface& s) { SetColors(s, 2, 3); }, false},
      {"a cell written directly", false, true, true,
       [](Surface& s) {
         // Written past the drawing calls, so generation is advanced by hand. The cell is the last
         // of 80 columns in the sixth row, as both indexes count from zero.
         s.text_pages[0][5 * kMaxTextCols + 79] = TextCell{'Z', 15, 4};
         ++s.generation;
       },
       false},
      {"43 rows", false, true, true, [](Surface& s) { SetTextGrid(s, 80, 43); }, true},
      {"40 columns", false, true, true, [](Surface& s) { SetTextGrid(s, 40, 25); }, true},
      {"another page shown", false, true, true, [](Surface& s) { SetScreenMode(s, Mode::Text, 1, 1); }, true},
      {"graphics", false, true, true, [](Surface& s) { SetScreenMode(s, Mode::Graphics, 0, 0); }, true},
      {"a pixel", true, false, false, [](Surface& s) { SetPixel(s, 639, 349, 15); }, false},
      {"a line", true, false, false, [](Surface& s) { DrawLine(s, 0, 300, 639, 320, 2, kOmitted); }, false},
      {"a box over the old one", true, false, false, [](Surface& s) { FillBox(s, 50, 50, 100, 80, 4); }, false},
      {"the background colour", true, false, false, [](Surface& s) { SetColors(s, kOmitted, 3); }, true},
      {"a pixel written directly", true, false, false,
       [](Surface& s) {
         s.pages[0][123 * kWidth + 456] = 9;
         ++s.generation;
       },
       false},
      {"the other page shown", true, false, false, [](Surface& s) { SetScreenMode(s, Mode::Graphics, 0, 1); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s = c.graphics ? GraphicsScreen() : TextScreen();
    ShownView view;
    bool whole = false;
    // The first take records the starting picture in the view, and must ask for a whole render.
    TakeChanges(view, s, c.cursor_before, 8, whole);
    EXPECT_TRUE(whole) << "nothing was shown before";
    std::vector<uint32_t> before;
    // Must be rendered before the change and with the same blink phase as the first take, or it
    // would not match what the view recorded.
    RenderVisible(s, before, c.cursor_before);

    c.change(s);
    const std::vector<ChangedBand> bands = TakeChanges(view, s, c.cursor_after, 8, whole);
    EXPECT_EQ(whole, c.whole);
    std::vector<uint32_t> want;
    RenderVisible(s, want, c.cursor_after);
    // The bands must cover the differences even when whole is set. The wrapper is needed because a
    // failed ASSERT in the helper returns only from the helper.
    ASSERT_NO_FATAL_FAILURE(ExpectChangesInsideBands(before, want, bands));
    EXPECT_EQ(RenderBands(s, before, bands, whole, c.cursor_after), want);
    // A change that leaves the picture alone, such as new colours for later text, must not cost
    // any redrawing.
    if (before == want) {
      EXPECT_TRUE(bands.empty());
    }

    // Once taken, the same surface has no changes left.
    EXPECT_TRUE(TakeChanges(view, s, c.cursor_after, 8, whole).empty());
    EXPECT_FALSE(whole);
  }
}

TEST(ViewChanges, ABlinkOrATypedKeyChangesOnlyTheirCells) {
  Surface s = TextScreen();  // cursor at row 3, column 5; 8 x 14 cells
  ShownView view;
  bool whole = false;
  TakeChanges(view, s, true, 8, whole);

  std::vector<ChangedBand> bands = TakeChanges(view, s, false, 8, whole);
  ASSERT_EQ(bands.size(), 1u);
  // Row 3 covers pixel rows (3 - 1) * 14 = 28 to 41, and column 5 covers pixel columns (5 - 1) * 8
  // = 32 to 39.
  EXPECT_EQ(bands[0].top, 28);
  EXPECT_EQ(bands[0].bottom, 41);
  EXPECT_EQ(bands[0].left, 32);
  EXPECT_EQ(bands[0].right, 39);

  // The key's cell and the cursor's new one, beside it, on the same row.
  WriteText(s, "x");
  bands = TakeChanges(view, s, true, 8, whole);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].top, 28);
  EXPECT_EQ(bands[0].bottom, 41);
  EXPECT_EQ(bands[0].left, 32);
  // The cursor moved on to column 6, which ends at 6 * 8 - 1 = 47; the two touching cells share
  // one band.
  EXPECT_EQ(bands[0].right, 47);
}

TEST(ViewChanges, ManyScatteredChangesBecomeOneBandAroundThem) {
  Surface s = TextScreen();
  ShownView view;
  bool whole = false;
  // The blink phase stays off throughout, so the cursor moves below add no changes of their own.
  TakeChanges(view, s, false, 3, whole);
  for (int row : {2, 6, 10, 14}) {
    MoveCursor(s, row, row, kOmitted, kOmitted, kOmitted);
    WriteText(s, "#");
  }
  std::vector<ChangedBand> bands = TakeChanges(view, s, false, 3, whole);
  ASSERT_EQ(bands.size(), 1u);
  // Four separate cells exceed the limit of 3, so one band runs from row 2, column 2 (pixel 8, 14)
  // to the end of row 14, column 14 (pixel 111, 195).
  EXPECT_EQ(bands[0].top, 14);
  EXPECT_EQ(bands[0].bottom, 14 * 14 - 1);
  EXPECT_EQ(bands[0].left, 8);
  EXPECT_EQ(bands[0].right, 14 * 8 - 1);

  MoveCursor(s, 2, 2, kOmitted, kOmitted, kOmitted);
  WriteText(s, "a");
  MoveCursor(s, 6, 6, kOmitted, kOmitted, kOmitted);
  WriteText(s, "b");
  // Two changed cells fit within the limit of 3, so each keeps its own band and the rows between
  // are left alone.
  EXPECT_EQ(TakeChanges(view, s, false, 3, whole).size(), 2u) << "apart while they are few";
}

}  // namespace
}  // namespace surface
