#include "paint/core/pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "paint/core/field_input.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

namespace scan = surface::scan;

struct KeypadKey {
  int slow_scan;  // keypad with NumLock off
  char fast;      // keypad with NumLock on
  int dx;
  int dy;
};

constexpr std::array<KeypadKey, 8> kKeypad = {{
    {scan::kUp, '8', 0, -1},
    {scan::kDown, '2', 0, 1},
    {scan::kLeft, '4', -1, 0},
    {scan::kRight, '6', 1, 0},
    {scan::kHome, '7', -1, -1},
    {scan::kPgUp, '9', 1, -1},
    {scan::kEnd, '1', -1, 1},
    {scan::kPgDn, '3', 1, 1},
}};

// A corner with its Ctrl key and the character that Shift and the same keypad digit give on a US
// keyboard.
struct PenCorner {
  int scan_code;
  char also;
  int x;
  int y;
};

constexpr std::array<PenCorner, 4> kCorners = {{
    {scan::kCtrlHome, '&', kPenMinX, kPenMinY},
    {scan::kCtrlPgUp, '(', kPenMaxX, kPenMinY},
    {scan::kCtrlPgDn, '#', kPenMaxX, kPenMaxY},
    {scan::kCtrlEnd, '!', kPenMinX, kPenMaxY},
}};

constexpr int kFastPenSteps = 10;

void PenStep(surface::Surface& s, CoreState& p, int dx, int dy) {
  PenState& pen = p.pen;
  TogglePenCursor(s, p);
  bool moved = true;
  if (dx != 0 && dy != 0) {
    // A diagonal step is refused outright at an edge: no move, no square.
    moved = pen.x != (dx < 0 ? kPenMinX : kPenMaxX) && pen.y != (dy < 0 ? kPenMinY : kPenMaxY);
    if (moved) {
      pen.x += dx;
      pen.y += dy;
    }
  } else {
    pen.x = std::clamp(pen.x + dx, kPenMinX, kPenMaxX);
    pen.y = std::clamp(pen.y + dy, kPenMinY, kPenMaxY);
  }
  if (moved && pen.mode != PenMode::Move) {
    const int w = pen.half_width;
    const int cx = pen.x + 2;
    const int cy = pen.y + 2;
    surface::FillBox(s, cx - w, cy - w, cx + w, cy + w, pen.mode == PenMode::Draw ? pen.colour : 0);
  }
  TogglePenCursor(s, p);
}

}  // namespace

std::optional<KeypadDirection> KeypadDirectionOf(const surface::KeyString& key) {
  for (const KeypadKey& k : kKeypad) {
    if (key == surface::ExtendedKey(k.slow_scan)) return KeypadDirection{k.dx, k.dy, false};
    if (key == surface::KeyString(1, k.fast)) return KeypadDirection{k.dx, k.dy, true};
  }
  return std::nullopt;
}

void SetPenMode(CoreState& p, PenMode mode) {
  p.pen.mode = mode;
  // Five characters each, so that each covers the last on the status line.
  p.mode_text = mode == PenMode::Draw ? "Draw " : mode == PenMode::Erase ? "Erase" : "Move ";
}

void ResetPenMode(CoreState& p) {
  p.pen.mode = PenMode::Move;
  p.mode_text = "Move";
}

void RunInMoveMode(surface::Surface& s, CoreState& p, const std::function<void()>& command) {
  const PenMode mode = p.pen.mode;
  p.pen.mode = PenMode::Move;
  command();
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
  p.pen.mode = mode;
}

void SelectDraw(surface::Surface&, CoreState& p) { SetPenMode(p, PenMode::Draw); }

void SelectErase(surface::Surface&, CoreState& p) { SetPenMode(p, PenMode::Erase); }

void SelectMove(surface::Surface&, CoreState& p) { SetPenMode(p, PenMode::Move); }

void TogglePenCursor(surface::Surface& s, const CoreState& p) {
  surface::PutImage(s, p.pen.x, p.pen.y, p.images.pen_cursor, surface::PutAction::Xor);
  // A magnified view of the window follows the pen point.
  s.focus_x = p.pen.x + 2;
  s.focus_y = p.pen.y + 2;
}

// Wider than what MovePen acts on: an empty key and every extended key pass too, and fall through
// its tables without effect.
bool IsPenKey(const surface::KeyString& key) {
  if (key.empty() || key[0] == '\0') return true;
  return key.size() == 1 && std::string_view("12346789!#&(").find(key[0]) != std::string_view::npos;
}

void MovePen(surface::Surface& s, CoreState& p, const surface::KeyString& key) {
  if (const std::optional<KeypadDirection> d = KeypadDirectionOf(key)) {
    for (int i = 0; i < (d->fast ? kFastPenSteps : 1); ++i) PenStep(s, p, d->dx, d->dy);
    return;
  }
  for (const PenCorner& c : kCorners) {
    if (key == surface::ExtendedKey(c.scan_code) || key == surface::KeyString(1, c.also)) {
      TogglePenCursor(s, p);
      p.pen.x = c.x;
      p.pen.y = c.y;
      TogglePenCursor(s, p);
      return;
    }
  }
}

bool InDrawingArea(int y) { return y >= kPenMinY; }

void MovePenToPoint(surface::Surface& s, CoreState& p, int x, int y) {
  const int to_x = std::clamp(x - 2, kPenMinX, kPenMaxX), to_y = std::clamp(y - 2, kPenMinY, kPenMaxY);
  const int dx = std::abs(to_x - p.pen.x), dy = std::abs(to_y - p.pen.y);
  const int sx = to_x < p.pen.x ? -1 : 1, sy = to_y < p.pen.y ? -1 : 1;
  // Bresenham's steps: the longer axis moves every step, the other when its
  // error passes a half, so each step is one a pen key makes.
  const int steps = std::max(dx, dy);
  int error = steps / 2;
  for (int i = 0; i < steps; ++i) {
    error -= std::min(dx, dy);
    const bool minor = error < 0;
    if (minor) error += steps;
    const int step_x = dx >= dy ? sx : (minor ? sx : 0);
    const int step_y = dx >= dy ? (minor ? sy : 0) : sy;
    PenStep(s, p, step_x, step_y);
  }
}

bool PenCoordinate(const std::string& typed, int low, int high, int& out) {
  // nearbyint rounds half to even in the default rounding mode.
  const double v = std::nearbyint(surface::LeadingNumber(typed) - 2.0);
  // The range is tested before the cast, which is undefined for a double that does not fit an int.
  // Typing 637 gives 635; 3.5 gives 1.5, rounded to 2. `out` is untouched on failure.
  if (!std::isfinite(v) || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

namespace {

// Asks on the status line until the answer gives a coordinate in range, or
// a click on the drawing area gives the whole position (0 is returned).
int AskPenCoordinate(surface::Surface& s, CoreState& p, const char* prompt, int low, int high,
                     std::optional<surface::MouseEvent>& click) {
  const int first = static_cast<int>(std::string_view(prompt).size()) + 1;
  int value = 0;
  for (;;) {
    ClearStatusLine(s);
    PrintAt(s, 1, 1, prompt);
    std::string text = "   ";
    FieldInput(s, p, first, first + 2, text, 9, &click);
    if (click) return 0;
    if (PenCoordinate(text, low, high, value)) return value;
  }
}

}  // namespace

void GoTo(surface::Surface& s, CoreState& p) {
  TogglePenCursor(s, p);
  std::optional<surface::MouseEvent> click;
  int x = AskPenCoordinate(s, p, "Horizontal position (2 to 637): ", kPenMinX, kPenMaxX, click);
  int y = click ? 0 : AskPenCoordinate(s, p, "Vertical position (10 to 347): ", kPenMinY, kPenMaxY, click);
  if (click) {
    x = std::clamp(click->x - 2, kPenMinX, kPenMaxX);
    y = std::clamp(click->y - 2, kPenMinY, kPenMaxY);
  }
  p.pen.x = x;
  p.pen.y = y;
  TogglePenCursor(s, p);
  ClearStatusLine(s);
}

}  // namespace paint
