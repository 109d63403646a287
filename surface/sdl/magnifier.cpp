#include "surface/sdl/magnifier.h"

#include <algorithm>
#include <iterator>

#include "surface/surface.h"

namespace surface {

namespace {

constexpr uint32_t kGridColour = 0x606060;
constexpr int kGridFromZoom = 4;

}  // namespace

int NextMagnifierZoom(int zoom, int step) {
  const int* begin = std::begin(kMagnifierZooms);
  const int* end = std::end(kMagnifierZooms);
  const int* at = std::lower_bound(begin, end, zoom);
  if (at == end) at = end - 1;
  if (step > 0 && *at <= zoom && at + 1 < end) ++at;
  if (step < 0 && at > begin) --at;
  return *at;
}

namespace {

bool SideBySide(int w, int h, bool square_pixels) {
  const CanvasRect shape = CanvasShape(square_pixels);
  return static_cast<long>(w) * shape.h >= static_cast<long>(h) * shape.w;
}

}  // namespace

CanvasRect CanvasRoom(const Magnifier& m, int w, int h, bool square_pixels) {
  if (!m.on) return {0, 0, w, h};
  if (SideBySide(w, h, square_pixels)) return {0, 0, w / 2, h};
  return {0, 0, w, h / 2};
}

void PlaceMagnifierPanel(Magnifier& m, int w, int h, bool square_pixels) {
  const CanvasRect room = CanvasRoom(m, w, h, square_pixels);
  m.panel = room.w < w ? CanvasRect{room.w, 0, w - room.w, h} : CanvasRect{0, room.h, w, h - room.h};
  if (!m.on) m.panel = {};
  const CanvasRect shape = CanvasShape(square_pixels);
  m.block_w = m.zoom;
  // A canvas pixel shows shape.h / kHeight times as tall as wide.
  m.block_h = std::max(1, (m.zoom * shape.h + kHeight / 2) / kHeight);
}

bool CentreMagnifier(Magnifier& m, int x, int y) {
  if (m.block_w <= 0 || m.block_h <= 0) return false;
  const int across = (m.panel.w + m.block_w - 1) / m.block_w;
  const int down = (m.panel.h + m.block_h - 1) / m.block_h;
  const int ox = std::clamp(x - across / 2, 0, std::max(0, kWidth - across));
  const int oy = std::clamp(y - down / 2, 0, std::max(0, kHeight - down));
  const bool moved = ox != m.origin_x || oy != m.origin_y;
  m.origin_x = ox;
  m.origin_y = oy;
  return moved;
}

CanvasRect DrawMagnifier(const Magnifier& m, const uint32_t* canvas, WindowPicture& p) {
  const CanvasRect& r = m.panel;
  if (!m.on || r.w <= 0 || r.h <= 0 || m.block_w <= 0 || m.block_h <= 0 || r.x + r.w > p.w || r.y + r.h > p.h) {
    return {};
  }
  const bool grid = m.grid && m.zoom >= kGridFromZoom;
  // One output row of each canvas row, copied down the block.
  std::vector<uint32_t> row(static_cast<size_t>(r.w));
  for (int py = 0; py < r.h; ++py) {
    uint32_t* out = PictureRow(p, r.y + py) + r.x;
    const int y = m.origin_y + py / m.block_h;
    const bool grid_row = grid && py % m.block_h == m.block_h - 1;
    if (py % m.block_h == 0 || grid_row) {
      for (int px = 0; px < r.w; ++px) {
        const int x = m.origin_x + px / m.block_w;
        uint32_t colour = 0;
        if (x < kWidth && y < kHeight) colour = canvas[static_cast<size_t>(y) * kWidth + x];
        if (grid && (grid_row || px % m.block_w == m.block_w - 1) && x < kWidth && y < kHeight) colour = kGridColour;
        row[static_cast<size_t>(px)] = colour;
      }
    }
    std::copy(row.begin(), row.end(), out);
  }
  return r;
}

bool MagnifiedPixel(const Magnifier& m, int px, int py, bool nearest, int& x, int& y) {
  const CanvasRect& r = m.panel;
  if (!m.on || r.w <= 0 || r.h <= 0 || m.block_w <= 0 || m.block_h <= 0) return false;
  const bool inside = px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
  if (!inside && !nearest) return false;
  px = std::clamp(px, r.x, r.x + r.w - 1) - r.x;
  py = std::clamp(py, r.y, r.y + r.h - 1) - r.y;
  x = m.origin_x + px / m.block_w;
  y = m.origin_y + py / m.block_h;
  if (x < kWidth && y < kHeight) return true;
  if (!nearest) return false;
  x = std::min(x, kWidth - 1);
  y = std::min(y, kHeight - 1);
  return true;
}

}  // namespace surface
