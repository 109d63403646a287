// Placeholder bodies: replaced by the real text code.
#include "surface/surface.h"

namespace surface {

const uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void SetScreenMode(Surface& s, Mode mode, int active, int visible) {
  s.mode = mode;
  s.active_page = active;
  s.visible_page = visible;
}
void SetTextGrid(Surface& s, int cols, int rows) {
  s.cols = cols;
  if (rows > 0) s.rows = rows;
  s.row = 1;
  s.col = 1;
}
void SetColors(Surface& s, int fg, int bg) {
  if (fg >= 0) s.fg = fg;
  if (bg >= 0) s.bg = bg;
}
void ClearScreen(Surface& s, ClearScope) {
  s.row = 1;
  s.col = 1;
}
void MoveCursor(Surface& s, int row, int col, int, int, int) {
  if (row > 0) s.row = row;
  if (col > 0) s.col = col;
}
void WriteText(Surface& s, std::string_view text, bool eol) {
  s.col += static_cast<int>(text.size());
  if (eol) {
    s.col = 1;
    ++s.row;
  }
}
int ReadScreenChar(Surface&, int, int, bool) { return 32; }
int CursorRow(const Surface& s) { return s.row; }
int CursorColumn(const Surface& s) { return s.col; }
void ScrollWindow(Surface&, int, int, int, int, int, int) {}
void RenderVisible(const Surface&, std::vector<uint32_t>& rgb, bool) { rgb.assign(kWidth * kHeight, 0); }
}  // namespace surface
