#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "surface/surface.h"

namespace surface {
namespace {

uint32_t At(const std::vector<uint32_t>& rgb, int x, int y) { return rgb[static_cast<size_t>(y) * kWidth + x]; }

TEST(Render, GraphicsShowsTheVisiblePageWithAttributeZeroInTheBackground) {
  Surface s;
  InitSurface(s);
  SetScreenMode(s, Mode::Graphics, 1, 0);
  s.pages[0][0] = 4;
  s.pages[0][1] = 15;
  s.pages[1][2] = 14;  // on the active page, not shown
  SetColors(s, 7, 1);
  std::vector<uint32_t> rgb;
  RenderVisible(s, rgb, true);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(kWidth) * kHeight);
  EXPECT_EQ(At(rgb, 0, 0), 0xAA0000u);
  EXPECT_EQ(At(rgb, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(At(rgb, 2, 0), 0x0000AAu);
  EXPECT_EQ(At(rgb, 639, 349), 0x0000AAu);
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0x0000AAu), kWidth * kHeight - 2);
}

struct GridCase {
  const char* name;
  int cols, rows;
  int cell_w, cell_h;
};

class RenderText : public ::testing::TestWithParam<GridCase> {};

// One yellow-on-blue character at row 3, column 5, with the cursor under it:
// the cell's pixels follow the grid's font, everything else stays black.
TEST_P(RenderText, DrawsTheCellGlyphWhereItBelongs) {
  const GridCase g = GetParam();
  Surface s;
  InitSurface(s);
  SetTextGrid(s, g.cols, g.rows);
  SetScreenMode(s, Mode::Text, 1, 1);
  SetColors(s, 14, 1);
  MoveCursor(s, 3, 5);
  WriteText(s, "A");
  // What is drawn on another page, or below the grid, is not shown.
  SetScreenMode(s, Mode::Text, 2, 1);
  MoveCursor(s, 3, 5);
  WriteText(s, "B");
  if (g.rows < kMaxTextRows) s.text_pages[1][static_cast<size_t>(g.rows) * kMaxTextCols].ch = 'X';
  MoveCursor(s, 3, 5, 1, 6, 7);

  const uint8_t* glyph = g.cell_h == 8 ? Glyph8('A') : Glyph14('A');
  const int x0 = 4 * g.cell_w, y0 = 2 * g.cell_h;
  const int cursor_from = 6 * g.cell_h / 8;
  for (bool cursor : {false, true}) {
    std::vector<uint32_t> rgb;
    RenderVisible(s, rgb, cursor);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < g.cell_h; ++y) {
      for (int x = 0; x < g.cell_w; ++x) {
        const bool set = glyph[y] & (0x80 >> (x * 8 / g.cell_w));
        const bool under_cursor = cursor && y >= cursor_from;
        ASSERT_EQ(At(rgb, x0 + x, y0 + y), set || under_cursor ? 0xFFFF55u : 0x0000AAu)
            << x << "," << y << (cursor ? " with cursor" : "");
      }
    }
    // Nothing outside the cell is lit: every other pixel is black.
    const size_t cell = static_cast<size_t>(g.cell_w) * g.cell_h;
    EXPECT_EQ(static_cast<size_t>(std::count(rgb.begin(), rgb.end(), 0u)), rgb.size() - cell);
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, RenderText,
                         ::testing::Values(GridCase{"Cols80Rows25", 80, 25, 8, 14},
                                           GridCase{"Cols80Rows43", 80, 43, 8, 8},
                                           GridCase{"Cols40Rows25", 40, 25, 16, 14}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace surface
