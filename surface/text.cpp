// Screen modes, the character grid and the text console: output, read-back and
// window scrolling, on the graphics overlay or the text pages.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "surface/surface.h"

namespace surface {

namespace {

// ---- Geometry of the character grid ----

// Pixel size of one character cell on the graphics page.
int CellWidth(const Surface& s) { return s.cols == 40 ? 16 : 8; }
int CellHeight(const Surface& s) { return s.rows == 43 ? 8 : 14; }

// The cell glyph of the current grid's font, one byte per pixel row.
const uint8_t* CellGlyph(const Surface& s, uint8_t ch) { return CellHeight(s) == 8 ? Glyph8(ch) : Glyph14(ch); }

// Rows and columns really in use: a grid set from outside is kept within the page.
int GridRows(const Surface& s) { return std::clamp(s.rows, 1, s.mode == Mode::Text ? kMaxTextRows : kHeight / 8); }
int GridCols(const Surface& s) { return std::clamp(s.cols, 1, kMaxTextCols); }

uint8_t* ActiveGraphicsPage(Surface& s) {
  if (s.active_page < 0 || s.active_page >= kGraphicsPages) return nullptr;
  auto& page = s.pages[static_cast<size_t>(s.active_page)];
  return page.size() == static_cast<size_t>(kWidth) * kHeight ? page.data() : nullptr;
}

TextCell* ActiveTextPage(Surface& s) {
  if (s.active_page < 0 || s.active_page >= kTextPages) return nullptr;
  auto& page = s.text_pages[static_cast<size_t>(s.active_page)];
  return page.size() == static_cast<size_t>(kMaxTextCols) * kMaxTextRows ? page.data() : nullptr;
}

TextCell* CellAt(TextCell* page, int row, int col) {
  return page + static_cast<size_t>(row - 1) * kMaxTextCols + static_cast<size_t>(col - 1);
}

// A space in the current colours, as text output and clearing leave behind.
TextCell BlankCell(const Surface& s) {
  return TextCell{32, static_cast<uint8_t>(s.fg & 15), static_cast<uint8_t>(s.bg & 7)};
}

// ---- Clearing ----

void ClearGraphicsPage(std::vector<uint8_t>& page) { page.assign(static_cast<size_t>(kWidth) * kHeight, 0); }

void ClearTextPage(const Surface& s, std::vector<TextCell>& page) {
  page.assign(static_cast<size_t>(kMaxTextCols) * kMaxTextRows, BlankCell(s));
}

// A mode change or a new grid in text mode clears every page of the mode, as
// setting a display mode does; in graphics only the active page is cleared.
void ClearAllPages(Surface& s) {
  if (s.mode == Mode::Graphics) {
    for (auto& page : s.pages) ClearGraphicsPage(page);
  } else {
    for (auto& page : s.text_pages) ClearTextPage(s, page);
  }
}

// ---- Drawing cells ----

// Draws one character cell whole on the active graphics page: glyph pixels in
// the foreground, the rest of the cell in attribute 0. Page-absolute.
void DrawGraphicsCell(Surface& s, int row, int col, uint8_t ch) {
  uint8_t* page = ActiveGraphicsPage(s);
  if (!page) return;
  const int cw = CellWidth(s), chh = CellHeight(s);
  const int x0 = (col - 1) * cw, y0 = (row - 1) * chh;
  if (x0 + cw > kWidth || y0 + chh > kHeight) return;
  const uint8_t fg = static_cast<uint8_t>(s.fg & 15);
  const uint8_t* glyph = CellGlyph(s, ch);
  const int shift = cw == 16 ? 1 : 0;  // 40 columns: each glyph pixel is two wide
  for (int y = 0; y < chh; ++y) {
    uint8_t* out = page + static_cast<size_t>(y0 + y) * kWidth + x0;
    const uint8_t bits = glyph[y];
    for (int x = 0; x < cw; ++x) out[x] = (bits & (0x80 >> (x >> shift))) ? fg : 0;
  }
}

void PutChar(Surface& s, uint8_t ch) {
  if (s.mode == Mode::Graphics) {
    DrawGraphicsCell(s, s.row, s.col, ch);
    return;
  }
  if (TextCell* page = ActiveTextPage(s)) {
    *CellAt(page, s.row, s.col) = TextCell{ch, static_cast<uint8_t>(s.fg & 15), static_cast<uint8_t>(s.bg & 7)};
  }
}

// Moves the whole text area up one row; the new last row is blank.
void ScrollTextAreaUp(Surface& s) {
  const int rows = GridRows(s);
  if (s.mode == Mode::Graphics) {
    uint8_t* page = ActiveGraphicsPage(s);
    if (!page) return;
    const size_t cell_bytes = static_cast<size_t>(CellHeight(s)) * kWidth;
    const size_t area = std::min(static_cast<size_t>(rows) * cell_bytes, static_cast<size_t>(kWidth) * kHeight);
    if (area < cell_bytes) return;
    std::copy(page + cell_bytes, page + area, page);
    std::fill(page + area - cell_bytes, page + area, uint8_t{0});
    return;
  }
  TextCell* page = ActiveTextPage(s);
  if (!page) return;
  const int cols = GridCols(s);
  for (int r = 1; r < rows; ++r) std::copy(CellAt(page, r + 1, 1), CellAt(page, r + 1, 1) + cols, CellAt(page, r, 1));
  std::fill(CellAt(page, rows, 1), CellAt(page, rows, 1) + cols, BlankCell(s));
}

void NewLine(Surface& s) {
  s.col = 1;
  if (s.row < GridRows(s)) {
    ++s.row;
  } else {
    ScrollTextAreaUp(s);
  }
}

// ---- Read-back in graphics mode ----

// A cell's rows as the font holds them: a byte a row, bit 7 the leftmost
// pixel; rows 0 to 7 in one word and 8 to 13 in the other, row 0 lowest.
struct GlyphRows {
  uint64_t rows_0_to_7 = 0;
  uint64_t rows_8_to_13 = 0;
  bool operator==(const GlyphRows&) const = default;
  void SetRow(int y, unsigned bits) { (y < 8 ? rows_0_to_7 : rows_8_to_13) |= uint64_t{bits & 0xFF} << (8 * (y % 8)); }
};

// Glyph rows to character code, for one font height, in an open-addressed
// table. Where several codes share a glyph the first one entered wins:
// printable ones before control codes, so the blank glyph reads as 32. It
// is not in the table: blank rows mark an empty slot.
class GlyphIndex {
 public:
  explicit GlyphIndex(int height) {
    auto add = [&](int code) {
      const uint8_t* g = height == 8 ? Glyph8(static_cast<uint8_t>(code)) : Glyph14(static_cast<uint8_t>(code));
      GlyphRows rows;
      for (int y = 0; y < height; ++y) rows.SetRow(y, g[y]);
      if (rows == GlyphRows{}) return;
      size_t slot = SlotOf(rows);
      while (keys_[slot] != GlyphRows{} && keys_[slot] != rows) slot = (slot + 1) % kSlots;
      if (keys_[slot] == rows) return;
      keys_[slot] = rows;
      codes_[slot] = static_cast<uint8_t>(code);
    };
    for (int code = 32; code < 127; ++code) add(code);
    for (int code = 128; code < 256; ++code) add(code);
    for (int code = 0; code < 32; ++code) add(code);
    add(127);
  }

  // The code of the glyph with these rows; 32 for blank rows and rows that are no glyph.
  uint8_t CodeOf(const GlyphRows& rows) const {
    if (rows == GlyphRows{}) return 32;
    for (size_t slot = SlotOf(rows);; slot = (slot + 1) % kSlots) {
      if (keys_[slot] == rows) return codes_[slot];
      if (keys_[slot] == GlyphRows{}) return 32;
    }
  }

 private:
  static constexpr size_t kSlots = 1024;  // four times the codes, so that few share a slot

  static size_t SlotOf(const GlyphRows& rows) {
    const uint64_t mixed = (rows.rows_0_to_7 ^ rows.rows_8_to_13 * 0x9E3779B97F4A7C15ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(mixed >> 54);  // the top 10 bits
  }

  std::array<GlyphRows, kSlots> keys_{};
  std::array<uint8_t, kSlots> codes_{};
};

// Built once on first use; the fonts never change.
const GlyphIndex& GlyphIndexFor(int height) {
  static const GlyphIndex index8(8), index14(14);
  return height == 8 ? index8 : index14;
}

// Which of the 8 attributes from `in` are not 0, a bit each, the first in bit 7.
unsigned SetPixelBits(const uint8_t* in) {
  uint64_t v;
  std::memcpy(&v, in, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t high_bits = (((v & kLow7) + kLow7) | v) & ~kLow7;  // the high bit of each byte not 0
  return static_cast<unsigned>((high_bits * 0x0002040810204081ull) >> 56);
}

// The 16 pixels of a wide cell's row as 8 bits, each set where either pixel of its pair is.
unsigned PairedPixelBits(const uint8_t* in) {
  const unsigned pixels = SetPixelBits(in) << 8 | SetPixelBits(in + 8);
  unsigned bits = 0;
  for (int pair = 0; pair < 8; ++pair) {
    if ((pixels >> (14 - 2 * pair)) & 3) bits |= 0x80u >> pair;
  }
  return bits;
}

int ReadGraphicsCell(Surface& s, int row, int col, bool want_colour) {
  uint8_t* page = ActiveGraphicsPage(s);
  const int cw = CellWidth(s), chh = CellHeight(s);
  const int x0 = (col - 1) * cw, y0 = (row - 1) * chh;
  if (!page || x0 + cw > kWidth || y0 + chh > kHeight) return want_colour ? 0 : 32;
  if (want_colour) {
    // The attribute of the first pixel that is not 0, row by row.
    for (int y = 0; y < chh; ++y) {
      const uint8_t* in = page + static_cast<size_t>(y0 + y) * kWidth + x0;
      const uint8_t* set = std::find_if(in, in + cw, [](uint8_t a) { return a != 0; });
      if (set != in + cw) return *set;
    }
    return 0;
  }
  GlyphRows rows;
  for (int y = 0; y < chh; ++y) {
    const uint8_t* in = page + static_cast<size_t>(y0 + y) * kWidth + x0;
    rows.SetRow(y, cw == 16 ? PairedPixelBits(in) : SetPixelBits(in));
  }
  return GlyphIndexFor(chh).CodeOf(rows);
}

}  // namespace

// ---- Modes, grid and colours ----

void SetScreenMode(Surface& s, Mode mode, int active_page, int visible_page) {
  const int last_page = (mode == Mode::Graphics ? kGraphicsPages : kTextPages) - 1;
  if (active_page == kOmitted) active_page = s.active_page;
  if (visible_page == kOmitted) visible_page = active_page;
  s.active_page = std::clamp(active_page, 0, last_page);
  s.visible_page = std::clamp(visible_page, 0, last_page);
  if (mode != s.mode) {
    s.mode = mode;
    s.cols = 80;
    s.rows = mode == Mode::Graphics ? 43 : 25;
    s.viewport = Viewport{};
    s.window = Window{};
    ClearAllPages(s);
    s.row = 1;
    s.col = 1;
  }
  NoteChange(s);
}

void SetTextGrid(Surface& s, int cols, int rows) {
  if (cols == 40 || cols == 80) s.cols = cols;
  if (rows == 25 || rows == 43) s.rows = rows;
  if (s.mode == Mode::Graphics) {
    if (s.active_page >= 0 && s.active_page < kGraphicsPages) {
      ClearGraphicsPage(s.pages[static_cast<size_t>(s.active_page)]);
    }
  } else {
    ClearAllPages(s);
  }
  s.row = 1;
  s.col = 1;
  NoteChange(s);
}

void SetColors(Surface& s, int fg, int bg) {
  if (fg >= 0) s.fg = fg & 15;
  if (bg >= 0) s.bg = bg & 15;
  NoteChange(s);
}

void ClearScreen(Surface& s, ClearScope scope) {
  if (s.mode == Mode::Graphics) {
    if (uint8_t* page = ActiveGraphicsPage(s)) {
      if (scope == ClearScope::Default && s.viewport.active) {
        const int x1 = std::max(s.viewport.x1, 0), x2 = std::min(s.viewport.x2, kWidth - 1);
        const int y1 = std::max(s.viewport.y1, 0), y2 = std::min(s.viewport.y2, kHeight - 1);
        for (int y = y1; y <= y2 && x1 <= x2; ++y) {
          std::fill(page + static_cast<size_t>(y) * kWidth + x1, page + static_cast<size_t>(y) * kWidth + x2 + 1,
                    uint8_t{0});
        }
      } else {
        std::fill(page, page + static_cast<size_t>(kWidth) * kHeight, uint8_t{0});
      }
    }
  } else if (s.active_page >= 0 && s.active_page < kTextPages) {
    ClearTextPage(s, s.text_pages[static_cast<size_t>(s.active_page)]);
  }
  s.row = 1;
  s.col = 1;
  NoteChange(s);
}

// ---- Text position and cursor ----

void MoveCursor(Surface& s, int row, int col, int visible, int start, int end) {
  if (row != kOmitted) s.row = std::clamp(row, 1, GridRows(s));
  if (col != kOmitted) s.col = std::clamp(col, 1, GridCols(s));
  if (s.mode == Mode::Text) {
    if (visible != kOmitted) s.cursor_visible = visible != 0;
    if (start != kOmitted) s.cursor_start = std::clamp(start, 0, 7);
    if (end != kOmitted) s.cursor_end = std::clamp(end, 0, 7);
  }
  NoteChange(s);
}

int CursorRow(const Surface& s) { return s.row; }
int CursorColumn(const Surface& s) { return s.col; }

// ---- Output ----

void WriteText(Surface& s, std::string_view text, bool end_of_line) {
  // A position left outside the grid (the grid changed under it) is brought back in.
  s.row = std::clamp(s.row, 1, GridRows(s));
  s.col = std::clamp(s.col, 1, GridCols(s) + 1);
  for (char c : text) {
    // The wrap waits for the next character, so a full last row does not scroll.
    if (s.col > GridCols(s)) NewLine(s);
    PutChar(s, static_cast<uint8_t>(c));
    ++s.col;
  }
  if (end_of_line) NewLine(s);
  NoteChange(s);
}

int ReadScreenChar(Surface& s, int row, int col, bool want_colour) {
  if (row < 1 || row > GridRows(s) || col < 1 || col > GridCols(s)) return want_colour ? 0 : 32;
  if (s.mode == Mode::Graphics) return ReadGraphicsCell(s, row, col, want_colour);
  TextCell* page = ActiveTextPage(s);
  if (!page) return want_colour ? 0 : 32;
  const TextCell& cell = *CellAt(page, row, col);
  return want_colour ? (cell.fg & 15) + 16 * (cell.bg & 7) : cell.ch;
}

void ScrollWindow(Surface& s, int top, int left, int bottom, int right, int n, int fg) {
  if (s.mode != Mode::Text) return;
  TextCell* page = ActiveTextPage(s);
  if (!page) return;
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, GridRows(s));
  right = std::min(right, GridCols(s));
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1, width = right - left + 1;
  const long long count = n < 0 ? -static_cast<long long>(n) : n;
  // Rows that keep their contents; the other `blanked` rows become blanks.
  const int moved = (n == 0 || count >= height) ? 0 : height - static_cast<int>(count);
  const int blanked = height - moved;
  auto row_at = [&](int r) { return CellAt(page, r, left); };
  if (n > 0) {
    for (int r = top; r < top + moved; ++r) std::copy(row_at(r + blanked), row_at(r + blanked) + width, row_at(r));
  } else if (n < 0) {
    for (int r = bottom; r > bottom - moved; --r)
      std::copy(row_at(r - blanked), row_at(r - blanked) + width, row_at(r));
  }
  // The vacated rows: at the bottom after scrolling up, at the top after scrolling down.
  const int first_blank = n > 0 ? top + moved : top;
  const TextCell blank{32, static_cast<uint8_t>(fg & 15), 0};
  for (int r = first_blank; r < first_blank + blanked; ++r) std::fill(row_at(r), row_at(r) + width, blank);
  NoteChange(s);
}

}  // namespace surface
