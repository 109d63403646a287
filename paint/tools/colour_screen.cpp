/*
 * Carries out the commands that change the colours, the pen width or the whole page. Each shows a
 * menu or a message, acts on the shared PaintState or on the surface, and ends with the status
 * line cleared. Those that touch page pixels toggle the pen cursor off first and on again last, so
 * the two calls must stay paired.
 */
#include "paint/tools/colour_screen.h"

#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/fill/slot_bar.h"

namespace paint {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Reverse video works in blocks of 40 x 50, sixteen across and seven down.
constexpr int kBlockWidth = 40;
constexpr int kBlockHeight = 50;

}  // namespace

void ChangeColor(surface::Surface& s, PaintState& p) {
  const surface::Image marker = MakeSlotMarker(s);
  const std::string target =
      MenuBar(s, p.images.menu_highlight, "Background Foreground    eXit    ", "BFX", p.pen.colour, p.macro);
  if (target == "B" || target == "F") {
    // The marker starts on slot 0 whatever the colour is now.
    const SlotChoice choice = SlotBar(s, p.macro, p.patterns, SlotKind::Colours, marker);
    // The slot number is stored directly as the colour; any key but Enter leaves both colours
    // unchanged.
    if (choice.key == surface::KeyString(1, surface::kEnter))
      (target == "B" ? p.background : p.pen.colour) = choice.slot;
  }
  surface::SetColors(s, p.pen.colour, p.background);
  ClearStatusLine(s);
}

void PenWidth(surface::Surface& s, PaintState& p) {
  const std::string width =
      MenuBar(s, p.images.menu_highlight, "  1 pixel   3 pixels   5 pixels  ", "135", p.pen.colour, p.macro);
  // The width is 2 * half_width + 1, so "5" gives 2. Any other answer keeps the old width.
  if (width == "1") p.pen.half_width = 0;
  if (width == "3") p.pen.half_width = 1;
  if (width == "5") p.pen.half_width = 2;
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
}

void ReverseVideo(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  PrintAt(s, 1, 1, Padded("Reverse screen colors? [ Y / N ]", 77), true);
  if (IsYes(KeyReader(s, p.macro))) {
    ClearStatusLine(s);
    for (int x = 0; x < surface::kWidth; x += kBlockWidth) {
      for (int y = 0; y < surface::kHeight; y += kBlockHeight) {
        surface::CaptureImage(s, x, y, x + kBlockWidth - 1, y + kBlockHeight - 1, p.scratch_image);
        surface::PutImage(s, x, y, p.scratch_image, surface::PutAction::InvertedCopy);
      }
    }
  }
  // The top blocks start at y = 0, so a yes has inverted the status line too; after a no the
  // question is still there.
  ClearStatusLine(s);
  TogglePenCursor(s, p);
}

void BlankTheScreen(surface::Surface& s, PaintState& p) {
  TogglePenCursor(s, p);
  PrintAt(s, 1, 1, Padded("Blank the screen?  [Y / N ]", 77), true);
  if (IsYes(KeyReader(s, p.macro))) surface::ClearScreen(s, surface::ClearScope::WholePage);
  // After a no the question would stay behind the loop's shorter status text.
  ClearStatusLine(s);
  TogglePenCursor(s, p);
}

void EraseStatusLine(surface::Surface& s, PaintState& p) {
  PrintAt(s, 1, 1, Padded("The pen and status line will disappear in 5 seconds.  Hit [ESC] to return.", 76), true);
  WaitSeconds(s, 5);
  TogglePenCursor(s, p);
  // Rows 0-7 take the colour of the pixel at (0, 9), just below them, read once the pen cursor is
  // off.
  surface::FillBox(s, 0, 0, 639, 7, surface::ReadPixel(s, 0, 9));
  while (KeyKeepingStatusLine(s, p.macro) != surface::KeyString(1, surface::kEsc)) {
  }
  ClearStatusLine(s);
  TogglePenCursor(s, p);
}

void WaitSeconds(surface::Surface& s, double seconds) {
  const double start = surface::SecondsSinceMidnight(s);
  for (;;) {
    double elapsed = surface::SecondsSinceMidnight(s) - start;
    // The clock restarts at midnight: from 86398 to 1 gives -86397, which becomes 3 seconds.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    if (elapsed >= seconds) return;
    // Only the remainder is waited for, and the clock is read again afterwards, so a pause that
    // ends early is resumed.
    surface::Pause(s, seconds - elapsed);
  }
}

}  // namespace paint
