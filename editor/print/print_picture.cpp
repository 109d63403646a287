// A picture line's picture on the printer: the paint program's screen dump
// through the shared band encoder, started from a file instead of the screen.
#include "editor/print/print_picture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "media/screen_dump.h"
#include "media/screen_file.h"
#include "surface/surface.h"

namespace editor {

namespace {

using media::PrintOrientation;

constexpr int kStatusColour = 15;

void ShowStatus(surface::Surface& s, std::string_view text, size_t width) {
  surface::MoveCursor(s, 1, 1);
  surface::WriteText(s, PadTo(text, width));
}

void ReturnToText(surface::Surface& s, const EditorState& ed) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetTextGrid(s, kLineWidth, ed.settings.screen_rows);
  surface::ClearScreen(s);
}

// Why the picture cannot be printed, with the key hint centred under it, both
// as wide as the message; after a key the job ends.
PictureResult ReportUnprintable(surface::Surface& s, EditorState& ed, std::string_view message) {
  constexpr std::string_view kStrike = "Strike any key to continue ...";
  const std::string hint = std::string((message.size() - kStrike.size() + 1) / 2, ' ') + std::string(kStrike);
  PrintAt(s, 12, 18, message, MenuColours(ed.settings));
  PrintAt(s, 13, 18, PadTo(hint, message.size()), MenuColours(ed.settings));
  ReadKeyCode(s);
  ReturnToText(s, ed);
  ed.file_error = FileError::None;
  return PictureResult::Missing;
}

}  // namespace

media::PrinterPins PinsOfLetter(char printer_letter) {
  return printer_letter == 'H' ? media::PrinterPins::TwentyFour : media::PrinterPins::Nine;
}

media::PrintOrientation OrientationOfLetter(char orientation_letter) {
  return orientation_letter == 'L' ? PrintOrientation::Landscape : PrintOrientation::Portrait;
}

PictureResult PrintPicture(surface::Surface& s, EditorState& ed, std::string_view name, char orientation_letter,
                           char printer_letter) {
  // Only looked at, never created: a name typed in a text must not leave a
  // file behind, nor cost an empty file that was there. A device or pipe is
  // no picture file (reading one might never end) and is refused unread.
  constexpr std::string_view kMissing = "The graphics file you defined does not exist.";
  if (!surface::IsRegularFile(name)) return ReportUnprintable(s, ed, kMissing);
  std::vector<uint8_t> bytes;
  if (!surface::ReadFileBytes(s, name, bytes)) {
    // The handler has told why; like any failure inside a picture, the text goes on.
    ReturnToText(s, ed);
    ed.file_error = FileError::None;
    return PictureResult::Printed;
  }
  // An empty file is what the open of a missing one would have left. A file
  // that cannot be drawn is refused before the screen changes.
  if (bytes.empty()) return ReportUnprintable(s, ed, kMissing);
  const media::ScreenFileCheck check = media::CheckScreenFile(bytes);
  if (!check.ok) return ReportUnprintable(s, ed, "The graphics file you defined is not a valid picture file.");

  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, kStatusColour, 0);
  ShowStatus(s, "Loading file.  Please wait ...", 77);
  media::DrawScreenFile(s, bytes, check, media::kDrawingArea);
  media::SendDump(s, PinsOfLetter(printer_letter), OrientationOfLetter(orientation_letter),
                  {ed.horizontal_strip, ed.vertical_strip});
  ReturnToText(s, ed);
  // As after the paint program's dump: a failure inside the picture never
  // restarts the job.
  ed.file_error = FileError::None;
  return PictureResult::Printed;
}

}  // namespace editor
