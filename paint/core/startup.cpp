#include "paint/core/startup.h"

#include "paint/core/error_handler.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/unsaved_work.h"
#include "surface/cp437.h"

namespace paint {

namespace {

void ShowTitleScreen(surface::Surface& s) {
  surface::SetTextGrid(s, 40, 25);
  surface::SetColors(s, 14, 1);
  // The frame characters are UTF-8 in the source, while PrintAt takes CP437.
  PrintAt(s, 7, 9, surface::Utf8ToCp437("╔═════════════════════╗"));
  PrintAt(s, 8, 9, surface::Utf8ToCp437("║ ") + std::string(kProductTitle) + surface::Utf8ToCp437(" ║"));
  PrintAt(s, 9, 9, surface::Utf8ToCp437("╚═════════════════════╝"));
  surface::SetColors(s, 3, 0);
  PrintAt(s, 11, 15, "Version 4.2");
  PrintAt(s, 13, 12, kAuthorCredit);
  PrintAt(s, 15, 12, kPublisher);
  PrintAt(s, 16, 6, kAddressLine1);
  PrintAt(s, 17, 10, kAddressLine2);
  PrintAt(s, 20, 6, "Strike any key to continue...");
  // Straight from the keyboard: a macro never answers the title screen.
  surface::WaitKeys(s);
}

// Draws a shape on the hidden page, captures it and clears the page again.
template <typename Draw>
void CaptureShape(surface::Surface& s, surface::Image& image, int x1, int y1, int x2, int y2, Draw draw) {
  draw();
  surface::CaptureImage(s, x1, y1, x2, y2, image);
  // Leaves a blank page, so that no pixels of this shape get into the next capture.
  surface::ClearScreen(s, surface::ClearScope::WholePage);
}

void CaptureCursorImages(surface::Surface& s, CursorImages& images) {
  // Corners are inclusive: 0 to 87 is 88 pixels, one menu field.
  CaptureShape(s, images.menu_highlight, 0, 0, 87, 7, [&] { surface::FillBox(s, 0, 0, 87, 7, 7); });
  CaptureShape(s, images.pen_cursor, 0, 0, 4, 4, [&] {
    surface::DrawLine(s, 0, 0, 4, 4, 11);
    surface::DrawLine(s, 0, 4, 4, 0, 11);
    // Set last, because both diagonals pass through (2, 2) and would cover it.
    surface::SetPixel(s, 2, 2, 14);
  });
  CaptureShape(s, images.vertical_strip, 0, 8, 7, 349, [&] { surface::FillBox(s, 0, 8, 7, 349, 15); });
  CaptureShape(s, images.status_bar, 0, 0, 639, 7, [&] { surface::FillBox(s, 0, 0, 639, 7, 15); });
  CaptureShape(s, images.cell_frame, 0, 0, 25, 25, [&] { surface::DrawBox(s, 0, 0, 25, 25, 3); });
  CaptureShape(s, images.field_cursor, 0, 0, 7, 7, [&] { surface::FillBox(s, 0, 0, 7, 7, 7); });
}

}  // namespace

void StartUp(surface::Surface& s, CoreState& p, const std::string& command_line) {
  InstallErrorHandler(s, p);
  p.macro.name = WithoutBlanks(command_line);
  if (p.macro.name.empty()) ShowTitleScreen(s);

  // The images are drawn where they cannot be seen.
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 1);
  CaptureCursorImages(s, p.images);

  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::SetTextGrid(s, 80, 43);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, p.pen.colour);
  TogglePenCursor(s, p);
  ClearStatusLine(s);
  NotePictureKept(s, p);
  NoteTilesKept(p);
  OfferUnsavedWork(s, p);
}

}  // namespace paint
