// Flood and tile fills: 4-connected scanline fills with an explicit stack,
// bounded by a border attribute and by the page or viewport edges.
#include <cstdint>
#include <span>
#include <vector>

#include "surface/raster.h"
#include "surface/surface.h"

namespace surface {

using raster::Target;

namespace {

struct Seed {
  int x, y;
};

// Fills the 4-connected area around (sx, sy) of pixels for which inside(attr)
// holds, giving pixel (x, y) the attribute paint(x, y). Each popped seed is
// widened to a whole run of its row, and the rows above and below that run
// push one seed per run of fillable pixels. When painting can leave a pixel
// that still counts as inside (a tile, or a fill colour other than the
// border), `kMarkVisited` keeps a mask of the pixels already done so that the
// fill covers exactly the original area and terminates. Returns whether any
// pixel was painted.
template <bool kMarkVisited, typename Inside, typename Paint>
bool ScanlineFill(const Target& t, int sx, int sy, Inside inside, Paint paint) {
  if (!t.page || !raster::Inside(t, sx, sy)) return false;
  const int width = t.x2 - t.x1 + 1;
  std::vector<uint8_t> done;
  if constexpr (kMarkVisited) done.assign(static_cast<size_t>(width) * (t.y2 - t.y1 + 1), 0);
  auto open = [&](const uint8_t* row, int x, int y) {
    if constexpr (kMarkVisited) {
      if (done[static_cast<size_t>(y - t.y1) * width + (x - t.x1)]) return false;
    }
    return inside(row[x]);
  };

  std::vector<Seed> stack;
  stack.reserve(256);
  stack.push_back({sx, sy});
  bool painted = false;
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    const int y = seed.y;
    uint8_t* row = &raster::At(t, 0, y);
    if (!open(row, seed.x, y)) continue;
    int left = seed.x, right = seed.x;
    while (left > t.x1 && open(row, left - 1, y)) --left;
    while (right < t.x2 && open(row, right + 1, y)) ++right;
    if constexpr (kMarkVisited) {
      uint8_t* mark = &done[static_cast<size_t>(y - t.y1) * width];
      for (int x = left; x <= right; ++x) mark[x - t.x1] = 1;
    }
    for (int x = left; x <= right; ++x) row[x] = paint(x, y);
    painted = true;

    for (const int ny : {y - 1, y + 1}) {
      if (ny < t.y1 || ny > t.y2) continue;
      const uint8_t* next = &raster::At(t, 0, ny);
      for (int x = left; x <= right; ++x) {
        if (!open(next, x, ny)) continue;
        stack.push_back({x, ny});
        while (x < right && open(next, x + 1, ny)) ++x;
      }
    }
  }
  return painted;
}

}  // namespace

void FloodFill(Surface& s, double x, double y, int attr, int border) {
  int px, py;
  MapPoint(s, x, y, px, py);
  s.last_x = x;
  s.last_y = y;
  const uint8_t colour = raster::ResolveAttr(s, attr);
  const uint8_t stop = border == kOmitted ? colour : static_cast<uint8_t>(border & 15);
  const Target t = raster::ActiveTarget(s);
  auto inside = [stop](uint8_t p) { return p != stop; };
  auto paint = [colour](int, int) { return colour; };
  // Filling in the border attribute turns every painted pixel into a stop by
  // itself; any other colour needs the visited mask.
  const bool painted =
      colour == stop ? ScanlineFill<false>(t, px, py, inside, paint) : ScanlineFill<true>(t, px, py, inside, paint);
  if (painted) NoteChange(s);
}

// With the border omitted we fill the 4-connected area of the start pixel's own
// attribute: the caller omits it only when it found a single attribute running
// from the start to the page edge, and that attribute's area is what a person
// sees as the region to fill. A tile shorter than one row (4 bytes) fills nothing.
void TileFill(Surface& s, double x, double y, std::span<const uint8_t> tile, int border) {
  int px, py;
  MapPoint(s, x, y, px, py);
  s.last_x = x;
  s.last_y = y;
  const size_t rows = tile.size() / 4;
  const Target t = raster::ActiveTarget(s);
  if (rows == 0 || !t.page || !raster::Inside(t, px, py)) return;

  // The attribute of each of the 8 pixels of every tile row, looked up by page position.
  std::vector<uint8_t> pattern(rows * 8);
  for (size_t r = 0; r < rows; ++r) {
    for (int bit = 0; bit < 8; ++bit) {
      uint8_t a = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if ((tile[r * 4 + static_cast<size_t>(plane)] >> (7 - bit)) & 1) a = static_cast<uint8_t>(a | (1 << plane));
      }
      pattern[r * 8 + static_cast<size_t>(bit)] = a;
    }
  }
  const uint8_t* cells = pattern.data();
  auto paint = [cells, rows](int px_, int py_) { return cells[(static_cast<size_t>(py_) % rows) * 8 + (px_ & 7)]; };

  bool painted;
  if (border == kOmitted) {
    const uint8_t own = raster::At(t, px, py);
    painted = ScanlineFill<true>(
        t, px, py, [own](uint8_t p) { return p == own; }, paint);
  } else {
    const uint8_t stop = static_cast<uint8_t>(border & 15);
    painted = ScanlineFill<true>(
        t, px, py, [stop](uint8_t p) { return p != stop; }, paint);
  }
  if (painted) NoteChange(s);
}

}  // namespace surface
