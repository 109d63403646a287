// Flood and tile fills: 4-connected scanline fills with an explicit stack,
// bounded by a border attribute and by the page or viewport edges.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "surface/raster.h"
#include "surface/surface.h"

namespace surface {

using raster::Target;

namespace {

// A run to fill, as far as the row that found it could see: where it starts
// and ends, and whether it may reach further on either side (when it touched
// the edge of the span searched). It also keeps the run of the row it came
// from: that run is filled already, so the row back towards it needs scanning
// only beyond it. Runs are filled whole, so a seed whose start is still open
// still describes its run exactly when it is popped.
struct Seed {
  int x, right, y;
  bool scan_left, scan_right;
  int from_dir;  // where the parent row lies: -1 above, +1 below, 0 for the start seed
  int from_left, from_right;
};

// Index of the first byte in row[from, to) equal to v, or `to`.
int FindEqual(const uint8_t* row, int from, int to, uint8_t v) {
  // Mazes give many runs of a pixel or two, where a call costs more than a look.
  for (int end = std::min(to, from + 8); from < end; ++from)
    if (row[from] == v) return from;
  if (from >= to) return to;
  const void* hit = std::memchr(row + from, v, static_cast<size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) : to;
}

// Index of the last byte in row[from, to) equal to v, or from - 1.
int FindEqualBackward(const uint8_t* row, int from, int to, uint8_t v) {
  for (int end = std::max(from, to - 8); to > end; --to)
    if (row[to - 1] == v) return to - 1;
  if (from >= to) return from - 1;
  const void* hit = memrchr(row + from, v, static_cast<size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) : from - 1;
}

// Index of the first byte in row[from, to) other than v, or `to`; eight bytes at a time.
int FindOther(const uint8_t* row, int from, int to, uint8_t v) {
  const uint64_t all_v = 0x0101010101010101ull * v;
  int i = from;
  for (; i + 8 <= to; i += 8) {
    uint64_t word;
    std::memcpy(&word, row + i, 8);
    word ^= all_v;
    if (word == 0) continue;
    if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(word) / 8;
    return i + std::countl_zero(word) / 8;
  }
  for (; i < to; ++i)
    if (row[i] != v) return i;
  return to;
}

// Fills the 4-connected area of bytes other than `wall` around (sx, sy) in a
// grid of `width` x `height` bytes whose rows lie `stride` apart, turning them
// into `wall` (so done pixels stop the fill by themselves), and calls
// on_run(y, left, right) for each run filled. Each popped seed is widened to its whole run; the rows above and below
// then push one seed per run of open bytes. Runs are found with memchr and word
// compares, which is what keeps a whole-page fill well under a millisecond.
template <typename OnRun>
bool FillRuns(uint8_t* grid, int stride, int width, int height, int sx, int sy, uint8_t wall, OnRun on_run) {
  if (grid[static_cast<size_t>(sy) * stride + sx] == wall) return false;
  std::vector<Seed> stack;
  stack.reserve(256);
  stack.push_back({sx, sx, sy, true, true, 0, 0, -1});
  // Pushes one seed per run of open bytes of row ny within [from, to].
  auto push_runs = [&](const uint8_t* next, int ny, int from, int to, int from_dir, int left, int right) {
    for (int x = FindOther(next, from, to + 1, wall); x <= to;) {
      const int end = FindEqual(next, x, to + 1, wall);
      stack.push_back({x, end - 1, ny, x == from, end > to, from_dir, left, right});
      x = FindOther(next, end, to + 1, wall);
    }
  };
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    uint8_t* row = grid + static_cast<size_t>(seed.y) * stride;
    if (row[seed.x] == wall) continue;
    const int left = seed.scan_left ? FindEqualBackward(row, 0, seed.x, wall) + 1 : seed.x;
    const int right = seed.scan_right ? FindEqual(row, seed.right + 1, width, wall) - 1 : seed.right;
    std::memset(row + left, wall, static_cast<size_t>(right - left + 1));
    on_run(seed.y, left, right);
    for (const int dir : {-1, 1}) {
      const int ny = seed.y + dir;
      if (ny < 0 || ny >= height) continue;
      const uint8_t* next = grid + static_cast<size_t>(ny) * stride;
      if (dir == seed.from_dir) {
        // Only the parts of our run that reach past the parent's can hold anything open.
        push_runs(next, ny, left, std::min(right, seed.from_left - 1), -dir, left, right);
        push_runs(next, ny, std::max(left, seed.from_right + 1), right, -dir, left, right);
      } else {
        push_runs(next, ny, left, right, -dir, left, right);
      }
    }
  }
  return true;
}

// Which pixels an area holds: those other than a border attribute, or those of
// one attribute.
struct AreaRule {
  uint8_t attr;
  bool all_but_attr;
};

// Writes map[i] = 1 (wall) or 0 (open) for `count` pixels under the rule,
// eight at a time: a byte of (pixel xor attr) is zero exactly when the pixel
// has the attribute, and ((b & 0x7F) + 0x7F) | b has its top bit set exactly
// when b is not zero.
void MapRow(const uint8_t* pixels, uint8_t* map, int count, AreaRule rule) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kOnes = 0x0101010101010101ull;
  const uint64_t all_attr = kOnes * rule.attr;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, pixels + i, 8);
    word ^= all_attr;
    const uint64_t differs = ((((word & kLow7) + kLow7) | word) >> 7) & kOnes;
    const uint64_t wall = rule.all_but_attr ? differs ^ kOnes : differs;
    std::memcpy(map + i, &wall, 8);
  }
  for (; i < count; ++i) map[i] = (pixels[i] == rule.attr) == rule.all_but_attr ? 1 : 0;
}

// Fills the area of the target's clip rectangle around physical (px, py) that
// the rule describes, painting each run with paint_run(row, y, left, right).
// The area is traced on a map of the clip rectangle (0 open, 1 wall), so what
// is painted never changes what counts as inside: the map is the visited mask.
template <typename PaintRun>
bool FillMapped(const Target& t, int px, int py, AreaRule rule, PaintRun paint_run) {
  const int width = t.x2 - t.x1 + 1, height = t.y2 - t.y1 + 1;
  auto map = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    MapRow(&raster::At(t, t.x1, t.y1 + y), map.get() + static_cast<size_t>(y) * width, width, rule);
  return FillRuns(map.get(), width, width, height, px - t.x1, py - t.y1, 1, [&](int y, int left, int right) {
    paint_run(&raster::At(t, 0, t.y1 + y), t.y1 + y, t.x1 + left, t.x1 + right);
  });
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
  if (!t.page || !raster::Inside(t, px, py)) return;
  bool painted;
  if (colour == stop) {
    // Painted pixels become border pixels, so the page itself can be traced.
    painted = FillRuns(&raster::At(t, t.x1, t.y1), kWidth, t.x2 - t.x1 + 1, t.y2 - t.y1 + 1, px - t.x1, py - t.y1, stop,
                       [](int, int, int) {});
  } else {
    painted = FillMapped(t, px, py, AreaRule{stop, true}, [colour](uint8_t* row, int, int left, int right) {
      std::memset(row + left, colour, static_cast<size_t>(right - left + 1));
    });
  }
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

  // Every tile row spelt out across the page width, so that a run is painted
  // with one copy from the row the run's page position selects. Rows past the
  // page height can never be selected.
  const size_t used_rows = std::min(rows, static_cast<size_t>(kHeight));
  std::vector<uint8_t> spelt(used_rows * kWidth);
  for (size_t r = 0; r < used_rows; ++r) {
    uint8_t cells[8] = {};
    for (int bit = 0; bit < 8; ++bit) {
      for (int plane = 0; plane < 4; ++plane) {
        if ((tile[r * 4 + static_cast<size_t>(plane)] >> (7 - bit)) & 1)
          cells[bit] = static_cast<uint8_t>(cells[bit] | (1 << plane));
      }
    }
    for (int col = 0; col < kWidth; ++col) spelt[r * kWidth + static_cast<size_t>(col)] = cells[col & 7];
  }
  auto paint_run = [&spelt, rows](uint8_t* row, int page_y, int left, int right) {
    const uint8_t* from = spelt.data() + (static_cast<size_t>(page_y) % rows) * kWidth;
    std::memcpy(row + left, from + left, static_cast<size_t>(right - left + 1));
  };

  bool painted;
  if (border == kOmitted) {
    const uint8_t own = raster::At(t, px, py);
    painted = FillMapped(t, px, py, AreaRule{own, false}, paint_run);
  } else {
    const uint8_t stop = static_cast<uint8_t>(border & 15);
    painted = FillMapped(t, px, py, AreaRule{stop, true}, paint_run);
  }
  if (painted) NoteChange(s);
}

}  // namespace surface
