/*
 * Pins down the text HelpPageRows returns for pages 1 to 3: the row count and widths first, then
 * exact rows of the key help (page 1) and the two character charts (pages 2 and 3). Expected chart
 * rows are converted from UTF-8 to CP437 before comparing, so one byte stands for one screen
 * column.
 */
#include "editor/help_pages.h"

#include <gtest/gtest.h>

#include "editor/screen_text.h"
#include "surface/cp437.h"

namespace editor {
namespace {

TEST(HelpPages, BorderedRowsAreExactly80Wide) {
  for (int page = 1; page <= 3; ++page) {
    const std::vector<std::string> rows = HelpPageRows(page);
    ASSERT_EQ(rows.size(), 25u) << page;
    // The width check covers rows 1 to 24 on page 1 but only 1 to 23 on the charts.
    const size_t last_bordered = page == 1 ? 24 : 23;
    for (size_t r = 0; r < last_bordered; ++r) EXPECT_EQ(rows[r].size(), 80u) << "page " << page << " row " << r + 1;
  }
}

TEST(HelpPages, KeyLinesAndArrowRow) {
  EXPECT_EQ(HelpPageRows(1)[24], std::string(22, ' ') + "Strike any key to return to program.");
  EXPECT_EQ(HelpPageRows(1)[3].substr(11, 4), "\x1B\x1A\x19\x18");
  EXPECT_EQ(HelpPageRows(2)[24], "     [PgUp] Codes 0-127     [PgDn] Codes 128-255     [Esc] Return to Editor");
}

TEST(ChartPages, RowsListEightCodesEach) {
  const auto low = HelpPageRows(2);
  const auto high = HelpPageRows(3);
  EXPECT_EQ(low[5],
            surface::Utf8ToCp437("║ 000 nul   016 dle   032       048 0     064 @     080 P     096 `     112 p  ║"));
  EXPECT_EQ(high[5],
            surface::Utf8ToCp437("║ 128 Ç     144 É     160 á     176 ░     192 └     208 ╨     224 α     240 ≡  ║"));
  // Codes run down columns of 16 starting at index 5, so code 15 is at 5 + 15 = 20.
  EXPECT_EQ(low[20].substr(0, 12), surface::Utf8ToCp437("║ 015 si    "));
  EXPECT_EQ(high[20].substr(high[20].size() - 6), surface::Utf8ToCp437("255    ║").substr(2));
  EXPECT_EQ(low[2],
            surface::Utf8ToCp437("║                     │ ASCII Characters (codes 0 - 127) │                     ║"));
  EXPECT_EQ(low[1],
            surface::Utf8ToCp437("║                     ┌──────────────────────────────────┐                     ║"));
  EXPECT_EQ(high[3],
            surface::Utf8ToCp437("║                    └────────────────────────────────────┘                    ║"));
}

}  // namespace
}  // namespace editor
