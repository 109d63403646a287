#include "surface/sdl/window_picture.h"

#include <algorithm>
#include <cstring>

#include "surface/surface.h"

namespace surface {

namespace {

// Slots for the scaled rows: the canvas rows shown before a draw and those
// shown after it may all differ, and a few more keep the rows of a text
// scrolled back.
constexpr int kScaledRowSlots = 2 * kHeight + 64;
constexpr int kIndexBits = 12;  // `index` holds up to half its 4096 places
constexpr size_t kIndexSize = size_t{1} << kIndexBits;
// Narrower regions (a typed key, the cursor, a box drawn) are scaled for
// their own columns only: scaling the whole width of their rows, which
// keeping them needs, would cost more than it saves.
constexpr int kNarrowRegion = kWidth / 2;

// `weight`/256 of b mixed into a, each of red, green and blue apart.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  const uint32_t keep = static_cast<uint32_t>(256 - weight), take = static_cast<uint32_t>(weight);
  const uint32_t red_blue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take) >> 8;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * take) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

// out[i] = Mix(a[i], b[i], weight) for n pixels: each byte is mixed apart
// in 16 bits, which gives Mix's result exactly, four pixels at a time.
void MixRow(uint32_t* out, const uint32_t* a, const uint32_t* b, size_t n, int weight) {
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using Wide = uint16_t __attribute__((vector_size(32)));
  const uint16_t keep = static_cast<uint16_t>(256 - weight), take = static_cast<uint16_t>(weight);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Bytes x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    const Wide mixed = (__builtin_convertvector(x, Wide) * keep + __builtin_convertvector(y, Wide) * take) >> 8;
    const Bytes bytes = __builtin_convertvector(mixed, Bytes);
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
  for (; i < n; ++i) out[i] = Mix(a[i], b[i], weight);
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

// Canvas row `in` scaled across output columns first..last into `out`.
void ScaleAcross(const std::vector<AxisTap>& columns, const uint32_t* in, int first, int last, uint32_t* out) {
  for (int x = first; x <= last; ++x) {
    const AxisTap& t = columns[static_cast<size_t>(x)];
    out[x] = t.weight == 0 ? in[t.first] : Mix(in[t.first], in[t.second], t.weight);
  }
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
  ScaleAcross(p.columns, canvas + static_cast<size_t>(row) * kWidth, first, last, slot.pixels.data());
  return slot.pixels.data();
}

// A hash of one canvas row, in four independent lanes so that it keeps pace
// with reading the row.
uint64_t RowHash(const uint32_t* row) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;
  uint64_t a = 1, b = 2, c = 3, d = 4;
  for (int x = 0; x < kWidth; x += 8) {
    uint64_t words[4];
    std::memcpy(words, row + x, sizeof words);
    a = (a ^ words[0]) * kOdd;
    b = (b ^ words[1]) * kOdd;
    c = (c ^ words[2]) * kOdd;
    d = (d ^ words[3]) * kOdd;
  }
  uint64_t h = 0;
  for (const uint64_t lane : {a, b, c, d}) h = (h ^ lane ^ (lane >> 29)) * kOdd;
  return h ^ (h >> 32);
}

uint32_t* SourceOf(ScaledRows& k, int slot) { return k.source.data() + static_cast<size_t>(slot) * kWidth; }
uint32_t* ScaledOf(ScaledRows& k, const WindowPicture& p, int slot) {
  return k.scaled.data() + static_cast<size_t>(slot) * p.columns.size();
}

size_t IndexPlace(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kIndexBits)); }

void AddToIndex(ScaledRows& k, int slot) {
  size_t at = IndexPlace(k.hash[static_cast<size_t>(slot)]);
  while (k.index[at] >= 0) at = (at + 1) % kIndexSize;
  k.index[at] = slot;
  ++k.indexed;
}

// The slot holding canvas row `row` as its source, or -1.
int FindSlot(ScaledRows& k, uint64_t hash, const uint32_t* row) {
  for (size_t at = IndexPlace(hash); k.index[at] >= 0; at = (at + 1) % kIndexSize) {
    const int slot = k.index[at];
    if (k.hash[static_cast<size_t>(slot)] == hash &&
        std::memcmp(SourceOf(k, slot), row, kWidth * sizeof(uint32_t)) == 0) {
      return slot;
    }
  }
  return -1;
}

// A slot to fill: a new one while there are, else the next that no canvas
// row shows now or showed before this draw.
int FreeSlot(ScaledRows& k, size_t row_pixels) {
  if (k.slots < kScaledRowSlots) {
    const int slot = k.slots++;
    const size_t n = static_cast<size_t>(k.slots);
    k.source.resize(n * kWidth);
    k.scaled.resize(n * row_pixels);
    k.hash.resize(n);
    k.serial.resize(n);
    k.users.resize(n, 0);
    k.held_in.resize(n, 0);
    return slot;
  }
  for (;;) {
    const int slot = k.next;
    k.next = (k.next + 1) % kScaledRowSlots;
    if (k.users[static_cast<size_t>(slot)] == 0 && k.held_in[static_cast<size_t>(slot)] != k.draws) return slot;
  }
}

// Makes canvas row `row` shown by a slot holding it scaled.
void KeepRow(WindowPicture& p, const uint32_t* canvas, int row) {
  ScaledRows& k = p.kept;
  const uint32_t* in = canvas + static_cast<size_t>(row) * kWidth;
  const int was = k.of_row[static_cast<size_t>(row)];
  if (was >= 0 && std::memcmp(SourceOf(k, was), in, kWidth * sizeof(uint32_t)) == 0) return;
  const uint64_t hash = RowHash(in);
  int slot = FindSlot(k, hash, in);
  if (slot < 0) {
    slot = FreeSlot(k, p.columns.size());
    std::copy(in, in + kWidth, SourceOf(k, slot));
    k.hash[static_cast<size_t>(slot)] = hash;
    k.serial[static_cast<size_t>(slot)] = ++k.serials;
    ScaleAcross(p.columns, in, 0, static_cast<int>(p.columns.size()) - 1, ScaledOf(k, p, slot));
    // Entries of refilled slots stay behind until the index is made anew.
    if (2 * static_cast<size_t>(k.indexed) >= kIndexSize) {
      std::fill(k.index.begin(), k.index.end(), -1);
      k.indexed = 0;
      for (int s = 0; s < k.slots; ++s) {
        if (s != slot) AddToIndex(k, s);
      }
    }
    AddToIndex(k, slot);
  }
  if (was >= 0) --k.users[static_cast<size_t>(was)];
  ++k.users[static_cast<size_t>(slot)];
  k.of_row[static_cast<size_t>(row)] = slot;
}

// Canvas rows top..bottom and the output rows y0..y1 showing them are drawn
// without the kept rows: what those remember of them no longer holds.
void ForgetRows(WindowPicture& p, int top, int bottom, int y0, int y1) {
  ScaledRows& k = p.kept;
  if (k.of_row.empty()) return;
  for (int row = top; row <= bottom; ++row) {
    int& slot = k.of_row[static_cast<size_t>(row)];
    if (slot >= 0) --k.users[static_cast<size_t>(slot)];
    slot = -1;
  }
  std::fill(k.drawn.begin() + y0, k.drawn.begin() + y1 + 1, std::pair<uint64_t, uint64_t>{});
}

// Output rows y0..y1, columns x0..x1, from the kept rows; returns the
// first and last rows drawn (last < first when none was).
void DrawFromKeptRows(WindowPicture& p, const uint32_t* canvas, int x0, int x1, int y0, int y1, int& first, int& last) {
  ScaledRows& k = p.kept;
  ++k.draws;
  for (const int slot : k.of_row) {
    if (slot >= 0) k.held_in[static_cast<size_t>(slot)] = k.draws;
  }
  // Taps grow with the output row: these are all the canvas rows drawn from.
  for (int row = p.rows[static_cast<size_t>(y0)].first; row <= p.rows[static_cast<size_t>(y1)].second; ++row) {
    KeepRow(p, canvas, row);
  }
  first = y1 + 1;
  last = y0 - 1;
  const size_t width = static_cast<size_t>(x1 - x0 + 1);
  for (int y = y0; y <= y1; ++y) {
    const AxisTap& t = p.rows[static_cast<size_t>(y)];
    const int upper = k.of_row[static_cast<size_t>(t.first)], lower = k.of_row[static_cast<size_t>(t.second)];
    const std::pair<uint64_t, uint64_t> shows{k.serial[static_cast<size_t>(upper)],
                                              k.serial[static_cast<size_t>(lower)]};
    if (k.drawn[static_cast<size_t>(y)] == shows) continue;
    k.drawn[static_cast<size_t>(y)] = shows;
    first = std::min(first, y);
    last = y;
    uint32_t* out = PictureRow(p, p.canvas.y + y) + p.canvas.x + x0;
    const uint32_t* a = ScaledOf(k, p, upper) + x0;
    // A row mixed with itself is itself.
    if (t.weight == 0 || upper == lower) {
      std::copy(a, a + width, out);
    } else {
      MixRow(out, a, ScaledOf(k, p, lower) + x0, width, t.weight);
    }
  }
}

void ResetKeptRows(WindowPicture& p) {
  ScaledRows& k = p.kept;
  k.slots = 0;
  k.next = 0;
  k.indexed = 0;
  // Emptied (their memory kept), so that slots filled anew start from zero.
  k.source.clear();
  k.scaled.clear();
  k.hash.clear();
  k.serial.clear();
  k.users.clear();
  k.held_in.clear();
  k.of_row.assign(kHeight, -1);
  k.index.assign(kIndexSize, -1);
  k.drawn.assign(static_cast<size_t>(std::max(p.canvas.h, 0)), {});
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
  if (!p.external) p.pixels.assign(static_cast<size_t>(p.w) * p.h, 0);
  for (WindowPicture::ScaledRow& kept : p.scaled) kept.row = -1;
  ResetKeptRows(p);
}

void DrawPictureInto(WindowPicture& p, uint32_t* pixels, size_t pitch) {
  p.external = pixels;
  p.pitch = pitch;
  if (pixels) {
    p.pixels = {};
  } else {
    p.pixels.assign(static_cast<size_t>(p.w) * p.h, 0);
  }
  ForgetDrawnRows(p);
}

void ForgetDrawnRows(WindowPicture& p) {
  std::fill(p.kept.drawn.begin(), p.kept.drawn.end(), std::pair<uint64_t, uint64_t>{});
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
  if (!p.external && p.pixels.size() != static_cast<size_t>(p.w) * p.h) return;
  const int x0 = std::clamp(c.x, 0, p.w), x1 = std::clamp(c.x + c.w, x0, p.w);
  const int y0 = std::clamp(c.y, 0, p.h), y1 = std::clamp(c.y + c.h, y0, p.h);
  for (int y = 0; y < p.h; ++y) {
    uint32_t* row = PictureRow(p, y);
    if (y < y0 || y >= y1) {
      std::fill(row, row + p.w, 0u);
      continue;
    }
    std::fill(row, row + x0, 0u);
    std::fill(row + x1, row + p.w, 0u);
  }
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
  if (right - left + 1 >= kNarrowRegion && p.kept.drawn.size() == p.rows.size()) {
    int first = 0, last = 0;
    DrawFromKeptRows(p, canvas, x0, x1, y0, y1, first, last);
    if (last < first) return {};
    return {p.canvas.x + x0, p.canvas.y + first, x1 - x0 + 1, last - first + 1};
  }
  ForgetRows(p, std::max(top, 0), std::min(bottom, kHeight - 1), y0, y1);
  // Rows scaled across before are of other columns or contents now.
  for (WindowPicture::ScaledRow& kept : p.scaled) kept.row = -1;
  const size_t width = static_cast<size_t>(x1 - x0 + 1);
  for (int y = y0; y <= y1; ++y) {
    const AxisTap& t = p.rows[static_cast<size_t>(y)];
    uint32_t* out = PictureRow(p, p.canvas.y + y) + p.canvas.x + x0;
    const uint32_t* upper = ScaledCanvasRow(p, canvas, t.first, t.second, x0, x1) + x0;
    if (t.weight == 0) {
      std::copy(upper, upper + width, out);
      continue;
    }
    const uint32_t* lower = ScaledCanvasRow(p, canvas, t.second, t.first, x0, x1) + x0;
    MixRow(out, upper, lower, width, t.weight);
  }
  return {p.canvas.x + x0, p.canvas.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace surface
