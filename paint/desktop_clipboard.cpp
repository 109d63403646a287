#include "paint/desktop_clipboard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "media/ega_colours.h"
#include "media/screen_file.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "surface/desktop_clipboard.h"

namespace paint {

namespace {

constexpr double kMessageSeconds = 1.5;

// A message on the status line for a moment; the command loop then shows its own line again.
void SayForAMoment(surface::Surface& s, const std::string& message) {
  PrintAt(s, 1, 1, Padded(message, 78), true);
  surface::Pause(s, kMessageSeconds);
}

bool HasCut(const FilesState& files) {
  return files.clipboard_extent_x != kEmptyClipboardExtent && files.clipboard.width > 0 && files.clipboard.height > 0;
}

}  // namespace

void CopyToDesktop(surface::Surface& s, PaintState& p) {
  if (!surface::HasDesktopClipboard(s)) return;
  int width = p.files.clipboard.width, height = p.files.clipboard.height;
  std::vector<uint8_t> attributes;
  if (HasCut(p.files)) {
    attributes = p.files.clipboard.pixels;
  } else {
    CopyDrawingArea(s, p.images.pen_cursor, p.pen.x, p.pen.y, attributes);
    width = surface::kWidth;
    height = surface::kHeight - kDrawingAreaTop;
  }
  // Attribute 0 is shown in the background colour.
  const bool put = surface::PutPictureOnDesktopClipboard(s, media::EgaColoursToRgb(width, height, attributes, s.bg));
  SayForAMoment(s, put ? "Picture copied to the desktop clipboard." : "The desktop clipboard cannot be used.");
}

void PasteFromDesktop(surface::Surface& s, PaintState& p) {
  if (!surface::HasDesktopClipboard(s)) return;
  surface::RgbImage image;
  const surface::DesktopTake took = surface::TakePictureFromDesktopClipboard(s, image);
  if (took == surface::DesktopTake::TimedOut) return SayForAMoment(s, "The desktop clipboard did not answer.");
  if (took == surface::DesktopTake::Unreadable)
    return SayForAMoment(s, "The picture on the desktop clipboard cannot be read.");
  if (took != surface::DesktopTake::Taken) return SayForAMoment(s, "No picture on the desktop clipboard.");

  // Only what lands inside the drawing area is mapped and put down.
  const int x = p.pen.x + 2, y = p.pen.y + 2;
  const media::ScreenRect area = media::kDrawingArea;
  const int width = std::min(image.width, area.right - x + 1), height = std::min(image.height, area.bottom - y + 1);
  if (width <= 0 || height <= 0) return;
  surface::RgbImage shown{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int row = 0; row < height; ++row) {
    const auto from = image.rgb.begin() + static_cast<ptrdiff_t>(row) * image.width * 3;
    std::copy(from, from + width * 3, shown.rgb.begin() + static_cast<ptrdiff_t>(row) * width * 3);
  }
  surface::Image put{width, height, media::MapToEgaColours(shown, width, height)};
  TogglePenCursor(s, p);
  surface::PutImage(s, x, y, put, surface::PutAction::Copy);
  TogglePenCursor(s, p);
  p.files.clipboard = std::move(put);
  p.files.clipboard_extent_x = width - 1;
  p.files.clipboard_extent_y = height - 1;
}

}  // namespace paint
