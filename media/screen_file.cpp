// The picture file's writer, checker and reader.
#include "media/screen_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "surface/surface.h"

namespace media {

namespace {

int ReadInt16(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }

// Writes one record at `at`, each field little-endian 16-bit signed.
uint8_t* PutRecord(uint8_t* at, int a, int b, int c, int d) {
  for (int v : {a, b, c, d}) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    *at++ = static_cast<uint8_t>(u & 0xFF);
    *at++ = static_cast<uint8_t>(u >> 8);
  }
  return at;
}

// Writes one run record at `at`: the fields are within 0-32767, so the record
// is one little-endian 64-bit word, stored at once (a byte at a time was most
// of a worst-case save).
uint8_t* PutRun(uint8_t* at, int start_x, int row, int end_x, int attr) {
  const uint64_t word = static_cast<uint64_t>(start_x) | static_cast<uint64_t>(row) << 16 |
                        static_cast<uint64_t>(end_x) << 32 | static_cast<uint64_t>(attr) << 48;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &word, sizeof word);
    return at + sizeof word;
  } else {
    return PutRecord(at, start_x, row, end_x, attr);
  }
}

// The number of runs the row of `width` pixels gives: a run starts at every
// pixel that is not black and differs from its left neighbour (the first
// pixel's neighbour counting as black). Eight pixels are looked at a word at a
// time: attributes are below 16, so adding 0x7F to a byte sets its top bit
// exactly when the byte is not 0, and never carries into the next.
size_t RunsInRow(const uint8_t* row, int width) {
  constexpr uint64_t kLow = 0x0F0F0F0F0F0F0F0FULL;
  constexpr uint64_t kAdd = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kTop = 0x8080808080808080ULL;
  size_t runs = 0;
  uint8_t left = 0;
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 8 <= width; x += 8) {
      uint64_t word;
      std::memcpy(&word, row + x, sizeof word);
      word &= kLow;
      const uint64_t lefts = word << 8 | left;
      const uint64_t starts = ((word + kAdd) & ((word ^ lefts) + kAdd)) & kTop;
      runs += static_cast<size_t>(std::popcount(starts));
      left = static_cast<uint8_t>(word >> 56);
    }
  }
  for (; x < width; ++x) {
    const uint8_t attr = row[x] & 15;
    runs += attr != 0 && attr != left;
    left = attr;
  }
  return runs;
}

// Corners sorted and clamped to the page.
ScreenRect OnPage(const ScreenRect& r) {
  auto clamp_x = [](int v) { return std::clamp(v, 0, surface::kWidth - 1); };
  auto clamp_y = [](int v) { return std::clamp(v, 0, surface::kHeight - 1); };
  return {clamp_x(std::min(r.left, r.right)), clamp_y(std::min(r.top, r.bottom)), clamp_x(std::max(r.left, r.right)),
          clamp_y(std::max(r.top, r.bottom))};
}

ScreenFileCheck Refuse(std::string message) {
  ScreenFileCheck check;
  check.message = std::move(message);
  return check;
}

// Rounds to the nearest integer, halves to the even neighbour (the default
// rounding mode). The coordinates stay single-precision reals, so every reader
// of a file draws the same pixels. Within 2^22 of 0, adding and taking away
// 1.5 * 2^23 rounds in the float's own arithmetic, the same as nearbyint
// without its library call, which was a third of a worst-case draw.
int RoundHalfEven(float v) {
  constexpr float kExactLimit = 4194304.0f;  // 2^22
  constexpr float kShift = 12582912.0f;      // 1.5 * 2^23: the sum has no fraction bits left
  if (v > -kExactLimit && v < kExactLimit) return static_cast<int>((v + kShift) - kShift);
  return static_cast<int>(std::nearbyint(v));
}

// The box of a run, relative to the target: its corners scaled in single
// precision and rounded, halves to even, as the format's readers draw it.
struct RunBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

RunBox ScaledBox(const ScreenFileRun& run, float xs, float ys) {
  const float x1 = static_cast<float>(run.start_x) * xs;
  const float x2 = static_cast<float>(run.end_x) * xs - 1.0f;
  const float y1 = static_cast<float>(run.row - 1) * ys;
  const float y2 = ys > 1.0f ? y1 + ys - 1.0f : y1;
  return {RoundHalfEven(x1), RoundHalfEven(y1), RoundHalfEven(x2), RoundHalfEven(y2)};
}

// Most runs of a busy picture are one pixel long, cheaper set than passed to memset.
inline void FillSpan(uint8_t* at, int count, uint8_t attr) {
  if (count == 1) {
    *at = attr;
  } else {
    std::memset(at, attr, static_cast<size_t>(count));
  }
}

// Fills the box (corners in either order) in the page, clipped to the target;
// false when nothing of it lies inside.
bool FillClipped(uint8_t* page, const ScreenRect& r, const RunBox& b, uint8_t attr) {
  const int left = r.left + std::max(std::min(b.x1, b.x2), 0);
  const int right = r.left + std::min(std::max(b.x1, b.x2), r.right - r.left);
  const int top = r.top + std::max(std::min(b.y1, b.y2), 0);
  const int bottom = r.top + std::min(std::max(b.y1, b.y2), r.bottom - r.top);
  if (left > right || top > bottom) return false;
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = page + static_cast<size_t>(y) * surface::kWidth;
    FillSpan(row + left, right - left + 1, attr);
  }
  return true;
}

}  // namespace

int64_t ScreenFileRecordCount(std::span<const uint8_t> bytes) {
  return static_cast<int64_t>(bytes.size() / kScreenFileRecordBytes);
}

ScreenFileHeader ReadScreenFileHeader(std::span<const uint8_t> bytes) {
  const uint8_t* at = bytes.data();
  return {ReadInt16(at), ReadInt16(at + 2), ReadInt16(at + 4), ReadInt16(at + 6)};
}

ScreenFileRun ReadScreenFileRun(std::span<const uint8_t> bytes, int64_t record) {
  const uint8_t* at = bytes.data() + (record - 1) * kScreenFileRecordBytes;
  return {ReadInt16(at), ReadInt16(at + 2), ReadInt16(at + 4), ReadInt16(at + 6)};
}

std::vector<uint8_t> EncodeScreenFile(surface::Surface& s, const ScreenRect& area,
                                      const ScreenFileRowHook& before_row) {
  const ScreenRect r = OnPage(area);
  const int width = r.right - r.left + 1;
  const int height = r.bottom - r.top + 1;

  // The page memory is read directly: a pixel at a time through ReadPixel
  // would be several times slower on a busy picture. A missing page reads black.
  const uint8_t* page = nullptr;
  if (s.active_page >= 0 && s.active_page < surface::kGraphicsPages &&
      s.pages[static_cast<size_t>(s.active_page)].size() == static_cast<size_t>(surface::kWidth) * surface::kHeight)
    page = s.pages[static_cast<size_t>(s.active_page)].data();

  // Each row is taken as its hook leaves it and its runs counted, so that the
  // file is sized once: grown row by row, its copies and page faults were half
  // of a worst-case save. A hook may draw on rows still to come, so they are
  // encoded from the rows taken, not from the page.
  std::vector<uint8_t> rows(page ? static_cast<size_t>(width) * height : 0);
  size_t runs = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    if (before_row) before_row(y);
    if (!page) continue;
    uint8_t* taken = rows.data() + static_cast<size_t>(y - r.top) * width;
    std::memcpy(taken, page + static_cast<size_t>(y) * surface::kWidth + r.left, static_cast<size_t>(width));
    runs += RunsInRow(taken, width);
  }

  std::vector<uint8_t> out((1 + runs) * kScreenFileRecordBytes);
  uint8_t* at = PutRecord(out.data(), width, height, 0, 0);
  for (int row_number = 1; page && row_number <= height; ++row_number) {
    const uint8_t* row = rows.data() + static_cast<size_t>(row_number - 1) * width;
    for (int x = 0; x < width; ++x) {
      const uint8_t attr = row[x] & 15;
      if (attr == 0) continue;
      const int start = x;
      // The run ends at the rectangle's right edge even if the colour goes on.
      while (x + 1 < width && (row[x + 1] & 15) == attr) ++x;
      at = PutRun(at, start, row_number, x + 1, attr);
    }
  }
  return out;
}

bool WriteScreenFile(surface::Surface& s, std::string_view name, const ScreenRect& area,
                     const ScreenFileRowHook& before_row) {
  return surface::WriteFileBytes(s, name, EncodeScreenFile(s, area, before_row));
}

ScreenFileCheck CheckScreenFile(std::span<const uint8_t> bytes) {
  const int64_t records = ScreenFileRecordCount(bytes);
  if (records < 1) return Refuse("Not a picture file: shorter than its 8-byte header.");
  const ScreenFileHeader header = ReadScreenFileHeader(bytes);
  if (header.width < 1 || header.height < 1) {
    char text[80];
    std::snprintf(text, sizeof text, "Damaged picture: a size of %d x %d cannot be drawn.", header.width,
                  header.height);
    return Refuse(text);
  }
  for (int64_t k = 2; k <= records; ++k) {
    const ScreenFileRun run = ReadScreenFileRun(bytes, k);
    const char* fault = nullptr;
    if (run.attribute < 0 || run.attribute > 15)
      fault = "has a colour outside 0-15";
    else if (run.start_x < 0 || run.end_x > header.width || run.start_x >= run.end_x || run.row < 1 ||
             run.row > header.height)
      fault = "lies outside the picture";
    if (fault) {
      char text[80];
      std::snprintf(text, sizeof text, "Damaged picture: record %lld %s.", static_cast<long long>(k), fault);
      return Refuse(text);
    }
  }
  ScreenFileCheck check;
  check.ok = true;
  check.header = header;
  check.runs = records - 1;
  return check;
}

bool DrawScreenFile(surface::Surface& s, std::span<const uint8_t> bytes, const ScreenRect& target) {
  return DrawScreenFile(s, bytes, CheckScreenFile(bytes), target);
}

bool DrawScreenFile(surface::Surface& s, std::span<const uint8_t> bytes, const ScreenFileCheck& check,
                    const ScreenRect& target) {
  if (!check.ok || ScreenFileRecordCount(bytes) != check.runs + 1) return false;
  const ScreenFileHeader header = ReadScreenFileHeader(bytes);
  if (header.width != check.header.width || header.height != check.header.height) return false;
  const ScreenRect r = OnPage(target);

  // The viewport on the target is what a box per run through FillBox would
  // be clipped by; a window in force would remap those boxes, so it is set
  // aside while drawing, and the viewport is gone afterwards.
  const surface::Window window = s.window;
  surface::ResetWindow(s);
  surface::SetViewport(s, r.left, r.top, r.right, r.bottom);

  // The boxes are filled straight into the page within the target: one
  // FillBox per run, each mapping its corners and offering the front end a
  // tick, made the worst case several times slower. The corners are those
  // FillBox would be given, so every pixel is the same.
  uint8_t* page = nullptr;
  if (s.active_page >= 0 && s.active_page < surface::kGraphicsPages &&
      s.pages[static_cast<size_t>(s.active_page)].size() == static_cast<size_t>(surface::kWidth) * surface::kHeight)
    page = s.pages[static_cast<size_t>(s.active_page)].data();

  const float w = static_cast<float>(r.right - r.left + 1);
  const float h = static_cast<float>(r.bottom - r.top + 1);
  const float xs = w / static_cast<float>(check.header.width);
  const float ys = h / static_cast<float>(check.header.height);
  bool drew = false;
  if (xs == 1.0f && ys == 1.0f) {
    // At the saved size each run is its own box, one row high, which the
    // check keeps inside the target: no scaling and no clipping.
    for (int64_t k = 2; page && k <= check.runs + 1; ++k) {
      const ScreenFileRun run = ReadScreenFileRun(bytes, k);
      uint8_t* row = page + static_cast<size_t>(r.top + run.row - 1) * surface::kWidth + r.left;
      FillSpan(row + run.start_x, run.end_x - run.start_x, static_cast<uint8_t>(run.attribute & 15));
    }
    drew = page && check.runs > 0;
  } else if (page) {
    // A corner depends on one field of the run alone, and the check keeps
    // every field within the stored size: each corner a field can give is
    // worked out once, by the same arithmetic, instead of once per run.
    const int width = check.header.width;
    const int height = check.header.height;
    std::vector<int> left_of(static_cast<size_t>(width) + 1), right_of(static_cast<size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) {
      const RunBox box = ScaledBox({x, 1, x, 0}, xs, ys);
      left_of[static_cast<size_t>(x)] = box.x1;
      right_of[static_cast<size_t>(x)] = box.x2;
    }
    std::vector<int> top_of(static_cast<size_t>(height) + 1), bottom_of(static_cast<size_t>(height) + 1);
    for (int row = 1; row <= height; ++row) {
      const RunBox box = ScaledBox({0, row, 0, 0}, xs, ys);
      top_of[static_cast<size_t>(row)] = box.y1;
      bottom_of[static_cast<size_t>(row)] = box.y2;
    }
    for (int64_t k = 2; k <= check.runs + 1; ++k) {
      const ScreenFileRun run = ReadScreenFileRun(bytes, k);
      const RunBox box{left_of[static_cast<size_t>(run.start_x)], top_of[static_cast<size_t>(run.row)],
                       right_of[static_cast<size_t>(run.end_x)], bottom_of[static_cast<size_t>(run.row)]};
      drew |= FillClipped(page, r, box, static_cast<uint8_t>(run.attribute & 15));
    }
  }
  if (check.runs > 0) {
    // The last point referenced, as the last box would have left it.
    const RunBox last = ScaledBox(ReadScreenFileRun(bytes, check.runs + 1), xs, ys);
    s.last_x = last.x2;
    s.last_y = last.y2;
  }
  if (drew) surface::NoteChange(s);

  surface::ResetViewport(s);
  s.window = window;
  return true;
}

}  // namespace media
