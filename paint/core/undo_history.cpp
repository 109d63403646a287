#include "paint/core/undo_history.h"

#include <algorithm>
#include <cstring>

#include "media/step_history.h"

namespace paint {

namespace {

// The code of a change is a list of tokens over the XOR of the two states,
// each a count (LEB128) whose lowest bit tells its kind:
//   count << 1      then one byte: `count` bytes that all differ by it;
//   count << 1 | 1  then `count` bytes, each the difference of its own byte.
// A run shorter than this is cheaper inside a literal.
constexpr size_t kShortestRun = 4;

void PutCount(std::vector<uint8_t>& out, size_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

bool GetCount(std::span<const uint8_t> code, size_t& pos, size_t& n) {
  n = 0;
  for (int shift = 0; shift < 63 && pos < code.size(); shift += 7) {
    const uint8_t b = code[pos++];
    n |= static_cast<size_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// Where the run of equal differences that starts at `i` ends. (Raw pointers:
// these loops run over whole pages, in debug builds too.)
size_t RunEnd(const uint8_t* before, const uint8_t* after, size_t n, size_t i) {
  const uint8_t d = before[i] ^ after[i];
  size_t j = i + 1;
  if (d == 0) {
    // Most of a page is unchanged: compare it eight bytes at a time.
    while (j + 8 <= n && std::memcmp(before + j, after + j, 8) == 0) j += 8;
  }
  while (j < n && (before[j] ^ after[j]) == d) ++j;
  return j;
}

// Appends the code of the change from `before` to `after` (of one size).
void CodeChange(std::span<const uint8_t> before_bytes, std::span<const uint8_t> after_bytes,
                std::vector<uint8_t>& out) {
  const uint8_t* before = before_bytes.data();
  const uint8_t* after = after_bytes.data();
  const size_t n = before_bytes.size();
  size_t i = 0;
  while (i < n) {
    const size_t run_end = RunEnd(before, after, n, i);
    if (run_end - i >= kShortestRun) {
      PutCount(out, (run_end - i) << 1);
      out.push_back(before[i] ^ after[i]);
      i = run_end;
      continue;
    }
    // A literal, up to where a run long enough begins.
    size_t end = n;
    size_t run_start = run_end;
    for (size_t k = run_end + 1; k < n; ++k) {
      if ((before[k] ^ after[k]) != (before[k - 1] ^ after[k - 1])) {
        run_start = k;
      } else if (k + 1 - run_start >= kShortestRun) {
        end = run_start;
        break;
      }
    }
    PutCount(out, (end - i) << 1 | 1);
    const size_t at = out.size();
    out.resize(at + (end - i));
    uint8_t* literal = out.data() + at;
    for (size_t k = i; k < end; ++k) *literal++ = before[k] ^ after[k];
    i = end;
  }
}

// XORs a change into `target` (either state gives the other). The codes are
// only made by CodeChange for a target of this size; a code that does not fit
// stops where it stops fitting.
void ApplyChange(std::span<uint8_t> target_bytes, std::span<const uint8_t> code) {
  uint8_t* target = target_bytes.data();
  const size_t n = target_bytes.size();
  size_t pos = 0, at = 0, token = 0;
  while (pos < code.size() && GetCount(code, pos, token)) {
    const size_t count = token >> 1;
    if (count > n - at) return;
    if (token & 1) {
      if (count > code.size() - pos) return;
      const uint8_t* literal = code.data() + pos;
      for (size_t k = 0; k < count; ++k) target[at + k] ^= literal[k];
      pos += count;
    } else {
      if (pos >= code.size()) return;
      const uint8_t d = code[pos++];
      if (d != 0) {
        for (size_t k = 0; k < count; ++k) target[at + k] ^= d;
      }
    }
    at += count;
  }
}

std::vector<uint8_t> CodedChange(std::span<const uint8_t> before, std::span<const uint8_t> after) {
  if (std::equal(before.begin(), before.end(), after.begin(), after.end())) return {};
  std::vector<uint8_t> code;
  CodeChange(before, after, code);
  code.shrink_to_fit();
  return code;
}

size_t StepBytes(const UndoStep& step) { return sizeof(UndoStep) + step.area.capacity() + step.extra.capacity(); }

void ApplyStep(UndoHistory& h, const UndoStep& step) {
  ApplyChange(h.area, step.area);
  ApplyChange(h.extra, step.extra);
}

// Puts the pen cursor image with XOR at (x, y) of a drawing area, as
// PutImage would on the page: on takes it off again.
void XorCursor(std::span<uint8_t> area, const surface::Image& cursor, int x, int y) {
  for (int dy = 0; dy < cursor.height; ++dy) {
    for (int dx = 0; dx < cursor.width; ++dx) {
      const int px = x + dx, py = y + dy - kDrawingAreaTop;
      if (px < 0 || px >= surface::kWidth || py < 0 || py >= surface::kHeight - kDrawingAreaTop) continue;
      area[static_cast<size_t>(py) * surface::kWidth + static_cast<size_t>(px)] ^=
          cursor.pixels[static_cast<size_t>(dy) * static_cast<size_t>(cursor.width) + static_cast<size_t>(dx)];
    }
  }
}

constexpr size_t kPageBytes = static_cast<size_t>(surface::kWidth) * surface::kHeight;
constexpr size_t kAreaOffset = static_cast<size_t>(surface::kWidth) * kDrawingAreaTop;

// The state the history holds, drawn back with the cursor on.
void ShowHeldState(surface::Surface& s, const UndoHistory& h, const surface::Image& cursor, int x, int y,
                   std::span<uint8_t> extra) {
  std::vector<uint8_t>& page = s.pages[0];
  if (h.area.size() == kDrawingAreaBytes && page.size() == kPageBytes) {
    std::copy(h.area.begin(), h.area.end(), page.begin() + static_cast<long>(kAreaOffset));
    XorCursor(std::span(page).subspan(kAreaOffset), cursor, x, y);
    surface::NoteChange(s);
  }
  if (extra.size() == h.extra.size()) std::copy(h.extra.begin(), h.extra.end(), extra.begin());
}

}  // namespace

void StartHistory(UndoHistory& h, std::span<const uint8_t> area, std::span<const uint8_t> extra) {
  h.steps.clear();
  h.done = 0;
  h.bytes = 0;
  h.area.assign(area.begin(), area.end());
  h.extra.assign(extra.begin(), extra.end());
}

bool KeepStep(UndoHistory& h, std::span<const uint8_t> area, std::span<const uint8_t> extra) {
  if (area.size() != h.area.size() || extra.size() != h.extra.size()) {
    StartHistory(h, area, extra);
    return false;
  }
  UndoStep step{CodedChange(h.area, area), CodedChange(h.extra, extra)};
  if (step.area.empty() && step.extra.empty()) return false;
  // A new change drops what could have been given again.
  media::AddHistoryStep(h.steps, h.done, h.bytes, std::move(step), StepBytes, h.limits.bytes, h.limits.steps);
  std::copy(area.begin(), area.end(), h.area.begin());
  std::copy(extra.begin(), extra.end(), h.extra.begin());
  return true;
}

bool StepBack(UndoHistory& h) {
  if (h.done == 0) return false;
  --h.done;
  ApplyStep(h, h.steps[h.done]);
  return true;
}

bool StepForward(UndoHistory& h) {
  if (h.done == h.steps.size()) return false;
  ApplyStep(h, h.steps[h.done]);
  ++h.done;
  return true;
}

void CopyDrawingArea(const surface::Surface& s, const surface::Image& cursor, int x, int y, std::vector<uint8_t>& out) {
  const std::vector<uint8_t>& page = s.pages[0];
  if (page.size() != kPageBytes) {
    out.clear();
    return;
  }
  out.assign(page.begin() + static_cast<long>(kAreaOffset), page.end());
  XorCursor(out, cursor, x, y);
}

void StartPictureHistory(const surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                         std::span<const uint8_t> extra) {
  CopyDrawingArea(s, cursor, x, y, h.scratch);
  StartHistory(h, h.scratch, extra);
}

bool KeepPictureStep(const surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<const uint8_t> extra) {
  CopyDrawingArea(s, cursor, x, y, h.scratch);
  return KeepStep(h, h.scratch, extra);
}

bool UndoPictureStep(surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<uint8_t> extra) {
  if (!StepBack(h)) return false;
  ShowHeldState(s, h, cursor, x, y, extra);
  return true;
}

bool RedoPictureStep(surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<uint8_t> extra) {
  if (!StepForward(h)) return false;
  ShowHeldState(s, h, cursor, x, y, extra);
  return true;
}

}  // namespace paint
