#include "surface/sdl/window_picture.h"

#include <algorithm>

#include "surface/surface.h"

namespace surface {

namespace {

// `weight`/256 of b mixed into a, each of red, green and blue apart.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  const uint32_t keep = static_cast<uint32_t>(256 - weight), take = static_cast<uint32_t>(weight);
  const uint32_t red_blue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take) >> 8;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * take) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

// The output positions whose taps reach into canvas pixels lo..hi: taps grow
// with the position, so they form one run. Returns false when there is none.
bool TapRange(const std::vector<AxisTap>& taps, int lo, int hi, int& first, int& last) {
  const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const AxisTap& t) { return t.second < lo; });
  const auto end = std::partition_point(begin, taps.end(), [&](const AxisTap& t) { return t.first <= hi; });
  if (begin == end) return false;
  first = static_cast<int>(begin - taps.begin());
  last = static_cast<int>(end - taps.begin()) - 1;
  return true;
}

// Canvas row `row` scaled across output columns first..last, from one of the
// two kept rows when it is there; the kept row `keep` is not overwritten.
const uint32_t* ScaledCanvasRow(WindowPicture& p, const uint32_t* canvas, int row, int keep, int first, int last) {
  for (const WindowPicture::ScaledRow& kept : p.scaled) {
    if (kept.row == row) return kept.pixels.data();
  }
  // Rows are drawn top to bottom, so the lower kept row is the one done with.
  WindowPicture::ScaledRow* spare = &p.scaled[0];
  if (p.scaled[0].row == keep || (p.scaled[1].row != keep && p.scaled[1].row < p.scaled[0].row)) spare = &p.scaled[1];
  WindowPicture::ScaledRow& slot = *spare;
  slot.row = row;
  slot.pixels.resize(p.columns.size());
  const uint32_t* in = canvas + static_cast<size_t>(row) * kWidth;
  for (int x = first; x <= last; ++x) {
    const AxisTap& t = p.columns[static_cast<size_t>(x)];
    slot.pixels[static_cast<size_t>(x)] = t.weight == 0 ? in[t.first] : Mix(in[t.first], in[t.second], t.weight);
  }
  return slot.pixels.data();
}

}  // namespace

void SetPictureSize(WindowPicture& p, int w, int h, bool square_pixels, CanvasRect room) {
  p.w = std::max(w, 0);
  p.h = std::max(h, 0);
  if (room.w <= 0 || room.h <= 0) room = {0, 0, p.w, p.h};
  p.canvas = FitCanvas(room.w, room.h, square_pixels);
  p.canvas.x += room.x;
  p.canvas.y += room.y;
  p.columns = SharpAxisTaps(kWidth, p.canvas.w);
  p.rows = SharpAxisTaps(kHeight, p.canvas.h);
  p.pixels.assign(static_cast<size_t>(p.w) * p.h, 0);
  for (WindowPicture::ScaledRow& kept : p.scaled) kept.row = -1;
}

namespace {

// The canvas pixel of output position `at` along one axis: the tap's pixel
// that covers more than half of it.
int CoveringPixel(const std::vector<AxisTap>& taps, int at) {
  const AxisTap& t = taps[static_cast<size_t>(at)];
  return t.weight > 128 ? t.second : t.first;
}

}  // namespace

void ClearOutsideCanvas(WindowPicture& p) {
  const CanvasRect& c = p.canvas;
  if (p.pixels.size() != static_cast<size_t>(p.w) * p.h) return;
  const int x0 = std::clamp(c.x, 0, p.w), x1 = std::clamp(c.x + c.w, x0, p.w);
  const int y0 = std::clamp(c.y, 0, p.h), y1 = std::clamp(c.y + c.h, y0, p.h);
  uint32_t* const pixels = p.pixels.data();
  const size_t w = static_cast<size_t>(p.w);
  std::fill(pixels, pixels + static_cast<size_t>(y0) * w, 0u);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * w;
    std::fill(row, row + x0, 0u);
    std::fill(row + x1, row + w, 0u);
  }
  std::fill(pixels + static_cast<size_t>(y1) * w, pixels + p.pixels.size(), 0u);
}

bool CanvasPixelAt(const WindowPicture& p, int px, int py, bool nearest, int& x, int& y) {
  const CanvasRect& c = p.canvas;
  if (c.w <= 0 || c.h <= 0 || p.columns.size() != static_cast<size_t>(c.w) ||
      p.rows.size() != static_cast<size_t>(c.h)) {
    return false;
  }
  const bool inside = px >= c.x && px < c.x + c.w && py >= c.y && py < c.y + c.h;
  if (!inside && !nearest) return false;
  x = CoveringPixel(p.columns, std::clamp(px - c.x, 0, c.w - 1));
  y = CoveringPixel(p.rows, std::clamp(py - c.y, 0, c.h - 1));
  return true;
}

CanvasRect DrawCanvasRegion(WindowPicture& p, const uint32_t* canvas, int left, int top, int right, int bottom) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (!TapRange(p.columns, left, right, x0, x1) || !TapRange(p.rows, top, bottom, y0, y1)) return {};
  // Rows scaled across before are of other columns or contents now.
  for (WindowPicture::ScaledRow& kept : p.scaled) kept.row = -1;
  const size_t width = static_cast<size_t>(x1 - x0 + 1);
  for (int y = y0; y <= y1; ++y) {
    const AxisTap& t = p.rows[static_cast<size_t>(y)];
    uint32_t* out = p.pixels.data() + static_cast<size_t>(p.canvas.y + y) * p.w + p.canvas.x + x0;
    const uint32_t* upper = ScaledCanvasRow(p, canvas, t.first, t.second, x0, x1) + x0;
    if (t.weight == 0) {
      std::copy(upper, upper + width, out);
      continue;
    }
    const uint32_t* lower = ScaledCanvasRow(p, canvas, t.second, t.first, x0, x1) + x0;
    for (size_t x = 0; x < width; ++x) out[x] = Mix(upper[x], lower[x], t.weight);
  }
  return {p.canvas.x + x0, p.canvas.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace surface
