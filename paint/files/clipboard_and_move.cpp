#include "paint/files/clipboard_and_move.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/files/area_picker.h"

namespace paint {

namespace {

namespace scan = surface::scan;

// The largest products of the corners' differences (not of the widths and
// heights) that still fit the 32767-word image buffers.
constexpr int64_t kMaxCutProduct = 64530;
constexpr int64_t kMaxMoveProduct = 65530;

// Where the image's top-left corner may go while it is dragged: x and y are
// the pen position, the image being put at the pen point (x + 2, y + 2).
constexpr int kDragMinX = 2;
constexpr int kDragMinY = 8;
constexpr int kDragMaxRight = 635;   // x + dx
constexpr int kDragMaxBottom = 344;  // y + dy

// A slow drag key moves the image 2 pixels across or 1 down; a fast one 8
// times as far across and 12 times as far down.
constexpr int kDragStepX = 2;
constexpr int kFastAcross = 8;
constexpr int kFastDown = 12;

bool IsPutDown(const surface::KeyString& key) { return key == " " || key == surface::ExtendedKey(scan::kF1 + 2); }

// The drag step of a key, false for a key that does not move the image.
bool DragStepOf(const surface::KeyString& key, int& dx, int& dy) {
  const std::optional<KeypadDirection> d = KeypadDirectionOf(key);
  if (!d) return false;
  dx = d->dx * kDragStepX * (d->fast ? kFastAcross : 1);
  dy = d->dy * (d->fast ? kFastDown : 1);
  return true;
}

// One coordinate moved by `step` within the drag limits: a decrease stops at
// the lowest place, an increase that would carry the far edge past its limit
// is not made.
int DragCoordinate(int at, int step, int low, int extent, int far_limit) {
  if (step < 0) return std::max(at + step, low);
  if (step > 0 && at + step + extent > far_limit) return at;
  return at + step;
}

void Cut(surface::Surface& s, PaintState& p) {
  PickedCorners c;
  if (!PickCorners(s, p, "Hit [SPACEBAR] to set upper left corner.", "Hit [SPACEBAR] to set lower right corner.", c))
    return;
  TogglePenCursor(s, p);
  const int dx = c.x2 - c.x1;
  const int dy = c.y2 - c.y1;
  if (int64_t{dx} * dy <= kMaxCutProduct) {
    surface::CaptureImage(s, c.x1 + 2, c.y1 + 2, c.x2 + 2, c.y2 + 2, p.files.clipboard);
    p.files.clipboard_extent_x = dx;
    p.files.clipboard_extent_y = dy;
    p.pen.x = c.x1;
    p.pen.y = c.y1;
  }
  TogglePenCursor(s, p);
}

void Paste(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  // Nothing is pasted that would reach past row 348 or column 639, which
  // also refuses every paste while the clipboard is empty.
  const bool fits = p.pen.y + p.files.clipboard_extent_y + 2 <= 348 && p.pen.x + p.files.clipboard_extent_x + 2 <= 639;
  if (fits) surface::PutImage(s, p.pen.x + 2, p.pen.y + 2, p.files.clipboard, surface::PutAction::Xor);
  TogglePenCursor(s, p);
}

// Reads one key with `shown` on the status line; a "?" pause clears the
// status line, so the line is printed again after one.
surface::KeyString ReadKeyUnder(surface::Surface& s, PaintState& p, const std::string& shown) {
  const int64_t pauses = p.macro.pauses;
  const surface::KeyString key = KeyReader(s, p.macro);
  if (p.macro.pauses != pauses) PrintAt(s, 1, 1, shown, true);
  return key;
}

// Drags the picked-up image from the pen point until it is put down.
void Drag(surface::Surface& s, PaintState& p, int dx, int dy) {
  // The text is cleared under first: the pick-up prompt it replaces is longer.
  ClearStatusLine(s);
  const std::string shown = std::string{'\x18', '\x19', '\x1a', '\x1b'} + Padded("Move     [SPACEBAR] Put down.", 38);
  PrintAt(s, 1, 1, shown, true);
  const surface::Image& image = p.scratch_image;
  for (;;) {
    const surface::KeyString key = ReadKeyUnder(s, p, shown);
    if (IsPutDown(key)) return;
    int step_x = 0;
    int step_y = 0;
    // Esc and every other key are ignored: only Space or F3 end the move.
    if (!DragStepOf(key, step_x, step_y)) continue;
    surface::PutImage(s, p.pen.x + 2, p.pen.y + 2, image, surface::PutAction::Xor);
    p.pen.x = DragCoordinate(p.pen.x, step_x, kDragMinX, dx, kDragMaxRight);
    p.pen.y = DragCoordinate(p.pen.y, step_y, kDragMinY, dy, kDragMaxBottom);
    surface::PutImage(s, p.pen.x + 2, p.pen.y + 2, image, surface::PutAction::Xor);
  }
}

void MovePickedArea(surface::Surface& s, PaintState& p) {
  PickedCorners c;
  if (!PickCorners(s, p, "Hit [SPACEBAR] to set upper left corner or [ESC] to exit.",
                   "Hit [SPACEBAR] to set lower right corner or [ESC] to exit.", c))
    return;
  const int dx = c.x2 - c.x1;
  const int dy = c.y2 - c.y1;
  const std::string pick_up = Padded("Hit [SPACEBAR] to pick up or [ESC] to exit.", 78);
  PrintAt(s, 1, 1, pick_up, true);
  for (;;) {
    // The pen does not move at this prompt.
    const surface::KeyString key = ReadKeyUnder(s, p, pick_up);
    if (key == surface::KeyString(1, surface::kEsc)) return;
    if (IsPutDown(key)) break;
  }
  TogglePenCursor(s, p);
  if (int64_t{dx} * dy > kMaxMoveProduct) {
    PrintAt(s, 1, 1, Padded("Area covered is too large to move.  Strike any key to return to program.", 76));
    surface::WaitKeys(s);
  } else {
    surface::CaptureImage(s, c.x1 + 2, c.y1 + 2, c.x2 + 2, c.y2 + 2, p.scratch_image);
    p.pen.x = c.x1;
    p.pen.y = c.y1;
    Drag(s, p, dx, dy);
    ClearStatusLine(s);
  }
  TogglePenCursor(s, p);
}

}  // namespace

void Clipboard(surface::Surface& s, PaintState& p) {
  RunInMoveMode(s, p, [&] {
    const std::string choice =
        MenuBar(s, p.images.menu_highlight, "    Cut       Paste      eXit    ", "CPX", p.pen.colour, p.macro);
    if (choice == "C") Cut(s, p);
    if (choice == "P") Paste(s, p);
  });
}

void MovePartOfScreen(surface::Surface& s, PaintState& p) {
  RunInMoveMode(s, p, [&] { MovePickedArea(s, p); });
}

}  // namespace paint
