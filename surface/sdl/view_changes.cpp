/*
 * Finds what must be redrawn by comparing the visible page with a copy of what was last shown.
 * TakeChanges first decides whether the old copy is comparable at all; if not, it copies the page
 * and reports the full canvas. Otherwise the text or pixel comparison marks changed columns per
 * canvas row in RowSpans and updates the copy as it goes, the cursor's cells are added, and Bands
 * joins the rows into rectangles. Because each call overwrites the record, a caller that drops the
 * returned bands won't get them again.
 */
#include "surface/sdl/view_changes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace surface {

namespace {

constexpr size_t kTextCells = static_cast<size_t>(kMaxTextCols) * kMaxTextRows;
constexpr size_t kPagePixels = static_cast<size_t>(kWidth) * kHeight;

// The grid as the renderer draws it.
struct Grid {
  int cell_w = 8, cell_h = 14, rows = 25, cols = 80;
};

Grid GridOf(const Surface& s) {
  Grid g;
  // 43 rows of 8 lines fill 344 of the 350 canvas lines, and 25 rows of 14 fill all of them. The
  // clamp below keeps other row counts on the canvas.
  g.cell_h = s.rows == 43 ? 8 : 14;
  g.rows = std::clamp(s.rows, 1, kHeight / g.cell_h);
  g.cols = s.cols == 40 ? 40 : 80;
  g.cell_w = g.cols == 40 ? 16 : 8;
  return g;
}

// The changed columns of each canvas row; left > right where none changed.
struct RowSpans {
  std::array<int, kHeight> left;
  std::array<int, kHeight> right;
  RowSpans() {
    // These start values lie beyond both ends, so the first Mark of a row takes its columns
    // through plain min and max.
    left.fill(kWidth);
    right.fill(-1);
  }
  void Mark(int top, int bottom, int from, int to) {
    for (int y = std::max(top, 0); y <= std::min(bottom, kHeight - 1); ++y) {
      left[static_cast<size_t>(y)] = std::min(left[static_cast<size_t>(y)], from);
      right[static_cast<size_t>(y)] = std::max(right[static_cast<size_t>(y)], to);
    }
  }
};

void MarkCell(RowSpans& spans, const Grid& g, int row, int col) {
  spans.Mark((row - 1) * g.cell_h, row * g.cell_h - 1, (col - 1) * g.cell_w, col * g.cell_w - 1);
}

std::vector<ChangedBand> Bands(const RowSpans& spans, size_t max_bands) {
  std::vector<ChangedBand> bands;
  bool open = false;
  for (int y = 0; y < kHeight; ++y) {
    const int left = spans.left[static_cast<size_t>(y)], right = spans.right[static_cast<size_t>(y)];
    if (left > right) {
      open = false;
      continue;
    }
    if (!open) {
      bands.push_back({y, y, left, right});
      open = true;
      continue;
    }
    ChangedBand& band = bands.back();
    band.bottom = y;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
  }
  // Bands run from top to bottom, so the first gives the top and the last the bottom. An empty
  // list never gets here, even with max_bands 0, so front() has an element.
  if (bands.size() > max_bands) {
    ChangedBand all = bands.front();
    for (const ChangedBand& band : bands) {
      all.bottom = band.bottom;
      all.left = std::min(all.left, band.left);
      all.right = std::max(all.right, band.right);
    }
    bands.assign(1, all);
  }
  return bands;
}

// The visible page, or null when it is missing (the renderer then shows black).
const TextCell* VisibleText(const Surface& s) {
  if (s.visible_page < 0 || s.visible_page >= kTextPages) return nullptr;
  const auto& page = s.text_pages[static_cast<size_t>(s.visible_page)];
  return page.size() == kTextCells ? page.data() : nullptr;
}

const uint8_t* VisiblePixels(const Surface& s) {
  if (s.visible_page < 0 || s.visible_page >= kGraphicsPages) return nullptr;
  const auto& page = s.pages[static_cast<size_t>(s.visible_page)];
  return page.size() == kPagePixels ? page.data() : nullptr;
}

void CompareText(ShownView& shown, const TextCell* page, const Grid& g, RowSpans& spans) {
  for (int r = 0; r < g.rows; ++r) {
    // Rows lie kMaxTextCols apart in memory however many columns are shown. Cells right of the
    // grid are not compared; a change of column count takes the whole path, which copies the full
    // page.
    TextCell* was = shown.text.data() + static_cast<size_t>(r) * kMaxTextCols;
    const TextCell* now = page + static_cast<size_t>(r) * kMaxTextCols;
    if (std::memcmp(was, now, static_cast<size_t>(g.cols) * sizeof(TextCell)) == 0) continue;
    // The row is known to differ, so both searches stop at a changed cell without a bounds check.
    // Unchanged cells between the two ends are marked too.
    int first = 0, last = g.cols - 1;
    while (std::memcmp(&was[first], &now[first], sizeof(TextCell)) == 0) ++first;
    while (std::memcmp(&was[last], &now[last], sizeof(TextCell)) == 0) --last;
    spans.Mark(r * g.cell_h, (r + 1) * g.cell_h - 1, first * g.cell_w, (last + 1) * g.cell_w - 1);
    std::copy(now + first, now + last + 1, was + first);
  }
}

void ComparePixels(ShownView& shown, const uint8_t* page, RowSpans& spans) {
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* was = shown.pixels.data() + static_cast<size_t>(y) * kWidth;
    const uint8_t* now = page + static_cast<size_t>(y) * kWidth;
    if (std::memcmp(was, now, kWidth) == 0) continue;
    int first = 0, last = kWidth - 1;
    while (was[first] == now[first]) ++first;
    while (was[last] == now[last]) --last;
    spans.Mark(y, y, first, last);
    std::copy(now + first, now + last + 1, was + first);
  }
}

}  // namespace

std::vector<ChangedBand> TakeChanges(ShownView& shown, const Surface& s, bool cursor_on, size_t max_bands,
                                     bool& whole) {
  const Grid g = GridOf(s);
  const bool text = s.mode == Mode::Text;
  const TextCell* text_page = text ? VisibleText(s) : nullptr;
  const uint8_t* pixel_page = text ? nullptr : VisiblePixels(s);
  // Text mode records 0 here, so a new background there doesn't force a full redraw. In graphics
  // it must, because the page bytes stay the same while their shown colour changes.
  const int bg = text ? 0 : s.bg & 15;
  // The cursor where the renderer draws it, if it does.
  const bool cursor = text && text_page && cursor_on && s.cursor_visible && s.cursor_start <= s.cursor_end &&
                      s.row >= 1 && s.row <= g.rows && s.col >= 1;
  // A column past the right edge puts the cursor in the last cell: 81 on an 80-column grid becomes
  // 80.
  const int cursor_col = std::min(s.col, g.cols);

  whole = !shown.valid || shown.mode != s.mode || shown.visible_page != s.visible_page || shown.rows != s.rows ||
          shown.cols != s.cols || shown.bg != bg || (text && !text_page) || (!text && !pixel_page);
  RowSpans spans;
  if (whole) {
    shown.valid = true;
    shown.mode = s.mode;
    shown.visible_page = s.visible_page;
    shown.rows = s.rows;
    shown.cols = s.cols;
    shown.bg = bg;
    if (text_page) shown.text.assign(text_page, text_page + kTextCells);
    if (pixel_page) shown.pixels.assign(pixel_page, pixel_page + kPagePixels);
  } else if (text) {
    CompareText(shown, text_page, g, spans);
  } else {
    ComparePixels(shown, pixel_page, spans);
  }
  const bool cursor_moved =
      shown.cursor != cursor || (cursor && (shown.cursor_row != s.row || shown.cursor_col != cursor_col ||
                                            shown.cursor_start != s.cursor_start || shown.cursor_end != s.cursor_end));
  if (!whole && cursor_moved) {
    // The old cell is marked to wipe the cursor and the new one to draw it. When it only blinks
    // off, just the old cell is marked; if both are one cell, marking twice does no harm.
    if (shown.cursor) MarkCell(spans, g, shown.cursor_row, shown.cursor_col);
    if (cursor) MarkCell(spans, g, s.row, cursor_col);
  }
  shown.cursor = cursor;
  shown.cursor_row = s.row;
  shown.cursor_col = cursor_col;
  shown.cursor_start = s.cursor_start;
  shown.cursor_end = s.cursor_end;
  // Returned only after the cursor is recorded, so that the next call compares with what this full
  // redraw shows.
  if (whole) return {{0, kHeight - 1, 0, kWidth - 1}};
  return Bands(spans, max_bands);
}

}  // namespace surface
