// What a person sees: the visible graphics or text page turned into 640 x 350
// RGB pixels. Runs every frame, so it works from small tables, row by row.
#include <algorithm>
#include <cstring>

#include "surface/surface.h"

namespace surface {

// Colours are 0xRRGGBB, indexed by attribute. Entry 6 has its green halved to 0x55, which breaks
// the pattern of the other dark colours.
const uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

void RenderGraphics(const Surface& s, uint32_t* out, int top, int bottom) {
  const auto& page = s.pages[static_cast<size_t>(s.visible_page)];
  uint32_t colours[16];
  std::copy(kPalette, kPalette + 16, colours);
  // Only attribute 0 follows the background setting, hence the local copy of the table; the other
  // fifteen stay fixed.
  colours[0] = kPalette[s.bg & 15];
  const size_t end = static_cast<size_t>(bottom + 1) * kWidth;
  for (size_t i = static_cast<size_t>(top) * kWidth; i < end; ++i) out[i] = colours[page[i] & 15];
}

// Each bit of a glyph's row byte as a mask of a whole pixel, leftmost first,
// so a row of a cell is drawn without testing its bits one by one.
struct GlyphMasks {
  uint32_t masks[256][8];
  GlyphMasks() {
    for (int bits = 0; bits < 256; ++bits) {
      for (int x = 0; x < 8; ++x) masks[bits][x] = (bits & (0x80 >> x)) ? 0xFFFFFFFFu : 0;
    }
  }
};

// Text pages: 25 rows use the 8 x 14 font, 43 rows the 8 x 8 font; 40 columns
// double each cell's width. Returns the first pixel row below the text rows,
// which the text leaves alone.
int RenderText(const Surface& s, uint32_t* out, bool show_cursor, int top, int bottom) {
  static const GlyphMasks kMasks;
  const auto& page = s.text_pages[static_cast<size_t>(s.visible_page)];
  const int cell_h = s.rows == 43 ? 8 : 14;
  const int rows = std::clamp(s.rows, 1, kHeight / cell_h);
  const int cols = s.cols == 40 ? 40 : 80;
  const int shift = cols == 40 ? 1 : 0;
  const int cell_w = 8 << shift;
  const bool cursor = show_cursor && s.cursor_visible && s.cursor_start <= s.cursor_end;
  // Cursor scan lines 0-7 cover the cell height in eight equal bands.
  const int cursor_y0 = s.cursor_start * cell_h / 8;
  const int cursor_y1 = (s.cursor_end + 1) * cell_h / 8;
  struct CellLook {
    uint32_t bg, differ;
    const uint8_t* glyph;
  };
  CellLook looks[80];
  for (int r = top / cell_h; r < rows && r * cell_h <= bottom; ++r) {
    const int y_first = std::max(top - r * cell_h, 0), y_last = std::min(bottom - r * cell_h, cell_h - 1);
    for (int c = 0; c < cols; ++c) {
      const TextCell& cell = page[static_cast<size_t>(r) * kMaxTextCols + static_cast<size_t>(c)];
      const uint32_t bg = kPalette[cell.bg & 7];
      looks[c] = {bg, kPalette[cell.fg & 15] ^ bg, cell_h == 8 ? Glyph8(cell.ch) : Glyph14(cell.ch)};
    }
    // Pixel row by pixel row, so that the pixels are written in order.
    for (int y = y_first; y <= y_last; ++y) {
      uint32_t* px = out + static_cast<size_t>(r * cell_h + y) * kWidth;
      for (int c = 0; c < cols; ++c, px += cell_w) {
        const CellLook& look = looks[c];
        const uint32_t* mask = kMasks.masks[look.glyph[y]];
        if (shift == 0) {
          // Eight pixels at once.
          using Pixels = uint32_t __attribute__((vector_size(32)));
          Pixels bits;
          std::memcpy(&bits, mask, sizeof bits);
          const Pixels shown = look.bg ^ (look.differ & bits);
          std::memcpy(px, &shown, sizeof shown);
        } else {
          for (int x = 0; x < 16; ++x) px[x] = look.bg ^ (look.differ & mask[x >> 1]);
        }
      }
    }
    if (!cursor || r + 1 != s.row) continue;
    const int c = std::min(s.col, cols) - 1;
    if (c < 0) continue;
    const uint32_t fg = looks[c].bg ^ looks[c].differ;
    for (int y = std::max(y_first, cursor_y0); y <= y_last && y < cursor_y1; ++y) {
      uint32_t* px = out + static_cast<size_t>(r * cell_h + y) * kWidth + static_cast<size_t>(c * cell_w);
      std::fill(px, px + cell_w, fg);
    }
  }
  return rows * cell_h;
}

}  // namespace

void RenderVisible(const Surface& s, std::vector<uint32_t>& rgb, bool show_cursor) {
  rgb.resize(static_cast<size_t>(kWidth) * kHeight);
  RenderVisibleRows(s, rgb, show_cursor, 0, kHeight - 1);
}

void RenderVisibleRows(const Surface& s, std::vector<uint32_t>& rgb, bool show_cursor, int top, int bottom) {
  if (rgb.size() != static_cast<size_t>(kWidth) * kHeight) {
    rgb.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    top = 0;
    bottom = kHeight - 1;
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, kHeight - 1);
  if (top > bottom) return;
  // What no page covers stays black: a missing page, and the rows below the text.
  int black_from = top;
  if (s.mode == Mode::Graphics) {
    if (s.visible_page >= 0 && s.visible_page < kGraphicsPages &&
        s.pages[static_cast<size_t>(s.visible_page)].size() == rgb.size()) {
      RenderGraphics(s, rgb.data(), top, bottom);
      black_from = bottom + 1;
    }
  } else if (s.visible_page >= 0 && s.visible_page < kTextPages &&
             s.text_pages[static_cast<size_t>(s.visible_page)].size() ==
                 static_cast<size_t>(kMaxTextCols) * kMaxTextRows) {
    black_from = std::max(top, RenderText(s, rgb.data(), show_cursor, top, bottom));
  }
  if (black_from <= bottom) {
    std::fill(rgb.begin() + static_cast<ptrdiff_t>(black_from) * kWidth,
              rgb.begin() + static_cast<ptrdiff_t>(bottom + 1) * kWidth, 0u);
  }
}

}  // namespace surface
