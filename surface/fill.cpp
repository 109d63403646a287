// Flood and tile fills: 4-connected scanline fills with an explicit stack,
// bounded by a border attribute (or the edge of one attribute's area) and by
// the page or viewport edges.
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

// Byte searches over row[from, to), called for every run the tracer finds.
// In a maze most runs are a pixel or two long, and the tracer's next step
// waits on where the search stops: if that comes out of the bytes read (a
// word compare), each step waits for its row to arrive from memory, while a
// byte-by-byte look ends on a branch the processor predicts and runs ahead
// of. So the nearest byte is looked at on its own, and only longer stretches
// go to the word compares and memchr, kept out of line so that the tracer's
// loop stays small. Down a maze of one-pixel corridors that makes a step
// about three times faster.

constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;

// Eight bytes as a word whose lowest byte is the first in memory.
inline uint64_t LoadWord(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The top bit of each byte of `word` that is zero, and no other bit: exact for
// every byte, since (b & 0x7F) + 0x7F never carries into the next byte.
inline uint64_t ZeroBytes(uint64_t word) { return ~(((word & kLow7) + kLow7) | word) & kHigh; }

inline int FirstByte(uint64_t bits) { return std::countr_zero(bits) / 8; }
inline int LastByte(uint64_t bits) { return (63 - std::countl_zero(bits)) / 8; }

[[gnu::noinline]] int FindEqualFar(const uint8_t* row, int from, int to, uint8_t v) {
  const uint64_t all_v = kOnes * v;
  // A word or two first: a call to memchr costs more than that.
  for (const int stop = std::min(to, from + 16) - 8; from <= stop; from += 8)
    if (const uint64_t hit = ZeroBytes(LoadWord(row + from) ^ all_v)) return from + FirstByte(hit);
  if (from >= to) return to;
  const void* hit = std::memchr(row + from, v, static_cast<size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) : to;
}

[[gnu::noinline]] int FindOtherFar(const uint8_t* row, int from, int to, uint8_t v) {
  const uint64_t all_v = kOnes * v;
  for (; to - from >= 8; from += 8)
    if (const uint64_t differs = LoadWord(row + from) ^ all_v) return from + FirstByte(differs);
  for (; from < to; ++from)
    if (row[from] != v) return from;
  return to;
}

[[gnu::noinline]] int FindEqualBackwardFar(const uint8_t* row, int from, int to, uint8_t v) {
  const uint64_t all_v = kOnes * v;
  for (; to - from >= 8; to -= 8)
    if (const uint64_t hit = ZeroBytes(LoadWord(row + to - 8) ^ all_v)) return to - 8 + LastByte(hit);
  for (; to > from; --to)
    if (row[to - 1] == v) return to - 1;
  return from - 1;
}

// Index of the first byte equal to v, or `to`.
inline int FindEqual(const uint8_t* row, int from, int to, uint8_t v) {
  if (from >= to) return to;
  if (row[from] == v) return from;
  return from + 1 < to ? FindEqualFar(row, from + 1, to, v) : to;
}

// Index of the first byte other than v, or `to`.
inline int FindOther(const uint8_t* row, int from, int to, uint8_t v) {
  if (from >= to) return to;
  if (row[from] != v) return from;
  return from + 1 < to ? FindOtherFar(row, from + 1, to, v) : to;
}

// Index of the last byte equal to v, or from - 1.
inline int FindEqualBackward(const uint8_t* row, int from, int to, uint8_t v) {
  if (to <= from) return from - 1;
  if (row[to - 1] == v) return to - 1;
  return to - 1 > from ? FindEqualBackwardFar(row, from, to - 1, v) : from - 1;
}

// Sets row[left, right] to v. Most runs in a maze are a pixel or three, too
// short to be worth a call, so those are set with two stores that may overlap.
inline void SetRun(uint8_t* row, int left, int right, uint8_t v) {
  const int count = right - left + 1;
  uint8_t* p = row + left;
  if (count > 8) {
    std::memset(p, v, static_cast<size_t>(count));
  } else if (count >= 4) {
    const uint32_t all_v = 0x01010101u * v;
    std::memcpy(p, &all_v, 4);
    std::memcpy(p + count - 4, &all_v, 4);
  } else {
    p[0] = v;
    p[count - 1] = v;
    p[count / 2] = v;
  }
}

// Part of a row still to fill: the runs of row y that meet [x1, x2]. Row
// y - dy is the row it was found from, already filled over [x1, x2], so only
// what a run reaches beyond that range needs looking at there again.
struct Span {
  int x1, x2, y, dy;
};

// A stack of spans that lives on the call stack until a fill needs more.
class SpanStack {
 public:
  void Push(int x1, int x2, int y, int dy) {
    if (size_ == capacity_) Grow();
    data_[size_++] = Span{x1, x2, y, dy};
  }
  bool Pop(Span& span) {
    if (size_ == 0) return false;
    span = data_[--size_];
    return true;
  }

 private:
  [[gnu::noinline]] void Grow() {
    // Left uninitialised, as make_unique_for_overwrite would (not every libc++ has it).
    std::unique_ptr<Span[]> bigger(new Span[capacity_ * 2]);
    std::copy(data_, data_ + size_, bigger.get());
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ *= 2;
  }

  Span local_[512];
  Span* data_ = local_;
  size_t size_ = 0, capacity_ = std::size(local_);
  std::unique_ptr<Span[]> heap_;
};

// Fills the 4-connected area of bytes other than `wall` around (sx, sy) in a
// grid of `width` x `height` bytes whose rows lie `stride` apart, turning them
// into `wall` (so done bytes stop the fill by themselves), and calls
// on_run(y, left, right) for each run filled. A scanline fill that keeps, for
// each span, the run it came from: the row back towards that run is searched
// only where the new run overhangs it, so a row is read about once per side.
template <typename OnRun>
bool TraceArea(uint8_t* grid, int stride, int width, int height, int sx, int sy, uint8_t wall, OnRun on_run) {
  if (grid[static_cast<size_t>(sy) * stride + sx] == wall) return false;
  SpanStack stack;
  // The start as if found from the row above over [sx, sx], with a span of
  // that row's own for what lies there.
  if (sy > 0) stack.Push(sx, sx, sy - 1, -1);
  Span span{sx, sx, sy, 1};
  for (;;) {
    const int x1 = span.x1, x2 = span.x2, y = span.y, dy = span.dy;
    const int ahead = y + dy, back = y - dy;
    const bool ahead_inside = ahead >= 0 && ahead < height, back_inside = back >= 0 && back < height;
    uint8_t* row = grid + static_cast<size_t>(y) * stride;
    int left = x1;
    if (row[left] == wall) {
      left = FindOther(row, x1 + 1, x2 + 1, wall);
    } else {
      left = FindEqualBackward(row, 0, x1, wall) + 1;
    }
    // The first span found ahead is taken next without going through the
    // stack: along a corridor or down a page that is every span.
    int next_x1 = -1, next_x2 = 0;
    while (left <= x2) {
      // [left, end) is open: the first run's start is known open, as is x1 when it is left of x1.
      const int end = FindEqual(row, std::max(left, x1) + 1, width, wall);
      SetRun(row, left, end - 1, wall);
      on_run(y, left, end - 1);
      if (back_inside) {
        if (left < x1) stack.Push(left, x1 - 1, back, -dy);
        if (end - 1 > x2) stack.Push(x2 + 1, end - 1, back, -dy);
      }
      if (ahead_inside) {
        if (next_x1 >= 0) stack.Push(next_x1, next_x2, ahead, dy);
        next_x1 = left;
        next_x2 = end - 1;
      }
      if (end >= x2) break;
      left = FindOther(row, end + 1, x2 + 1, wall);
    }
    if (next_x1 >= 0) {
      span = Span{next_x1, next_x2, ahead, dy};
    } else if (!stack.Pop(span)) {
      break;
    }
  }
  return true;
}

static_assert(kWidth <= INT16_MAX && kHeight <= INT16_MAX);

// One tracer for every fill that paints afterwards, whatever it paints with.
[[gnu::noinline]] bool TraceRuns(uint8_t* grid, int stride, int width, int height, int sx, int sy, uint8_t wall,
                                 std::vector<FillRun>& runs) {
  runs.clear();
  return TraceArea(grid, stride, width, height, sx, sy, wall, [&runs](int y, int left, int right) {
    runs.push_back(FillRun{static_cast<int16_t>(y), static_cast<int16_t>(left), static_cast<int16_t>(right)});
  });
}

// The list of runs is the surface's, kept from fill to fill, so a fill
// allocates only when it finds more runs than any fill before it (at most
// 6 bytes for every other pixel of the page).
template <typename PaintRun>
bool TraceThenPaint(uint8_t* grid, int stride, int width, int height, int sx, int sy, uint8_t wall,
                    std::vector<FillRun>& runs, PaintRun paint_run) {
  const bool painted = TraceRuns(grid, stride, width, height, sx, sy, wall, runs);
  for (const FillRun& run : runs) paint_run(run.y, run.left, run.right);
  return painted;
}

// Fills the area of pixels other than `stop` in the target's clip rectangle
// around physical (px, py), painting each run with paint_run(row, y, left,
// right). The area is traced on the page itself, which tracing turns into
// `stop`, and painted once traced: no visited mask to build, and what is
// painted cannot change what counts as inside.
template <typename PaintRun>
bool FillUpToBorder(const Target& t, int px, int py, uint8_t stop, std::vector<FillRun>& runs, PaintRun paint_run) {
  return TraceThenPaint(
      &raster::At(t, t.x1, t.y1), kWidth, t.x2 - t.x1 + 1, t.y2 - t.y1 + 1, px - t.x1, py - t.y1, stop, runs,
      [&](int y, int left, int right) { paint_run(&raster::At(t, 0, t.y1 + y), t.y1 + y, t.x1 + left, t.x1 + right); });
}

// Writes map[i] = 1 (wall) or 0 (open) for `count` pixels, wall where the
// pixel is not `attr`; eight at a time.
void MapRow(const uint8_t* pixels, uint8_t* map, int count, uint8_t attr) {
  const uint64_t all_attr = kOnes * attr;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, pixels + i, 8);
    const uint64_t wall = (ZeroBytes(word ^ all_attr) >> 7) ^ kOnes;
    std::memcpy(map + i, &wall, 8);
  }
  for (; i < count; ++i) map[i] = pixels[i] != attr ? 1 : 0;
}

// Fills the area of pixels of attribute `attr` in the target's clip rectangle
// around physical (px, py), like FillUpToBorder. The tracer's open bytes are
// those other than one value, and here they are those of one value, so the
// area is traced on a map of the clip rectangle (0 open, 1 wall) instead of
// the page, and painted as it is traced.
template <typename PaintRun>
bool FillAttribute(const Target& t, int px, int py, uint8_t attr, PaintRun paint_run) {
  const int width = t.x2 - t.x1 + 1, height = t.y2 - t.y1 + 1;
  std::unique_ptr<uint8_t[]> map(new uint8_t[static_cast<size_t>(width) * height]);  // every byte is written first
  for (int y = 0; y < height; ++y)
    MapRow(&raster::At(t, t.x1, t.y1 + y), map.get() + static_cast<size_t>(y) * width, width, attr);
  return TraceArea(map.get(), width, width, height, px - t.x1, py - t.y1, 1, [&](int y, int left, int right) {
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
    painted = TraceArea(&raster::At(t, t.x1, t.y1), kWidth, t.x2 - t.x1 + 1, t.y2 - t.y1 + 1, px - t.x1, py - t.y1,
                        stop, [](int, int, int) {});
  } else {
    painted = FillUpToBorder(t, px, py, stop, s.fill_runs,
                             [colour](uint8_t* row, int, int left, int right) { SetRun(row, left, right, colour); });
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
    painted = FillAttribute(t, px, py, own, paint_run);
  } else {
    painted = FillUpToBorder(t, px, py, static_cast<uint8_t>(border & 15), s.fill_runs, paint_run);
  }
  if (painted) NoteChange(s);
}

}  // namespace surface
