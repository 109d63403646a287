// A picture line's picture on the printer: the paint program's screen dump
// through the shared band encoder, started from a file instead of the screen.
#include "editor/print/print_picture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "media/screen_file.h"
#include "surface/surface.h"

namespace editor {

namespace {

using media::PrintOrientation;

// The channel follows every 13 with a 10 itself, so a band is ended with the
// 13 alone: sending 13 10 would put 13 10 10 on the wire.
constexpr char kLineEnd = '\r';
// The landscape strip covers the drawing area below the status line.
constexpr int kPictureTop = 8;
constexpr int kStatusColour = 15;

void ClearStatusLine(surface::Surface& s) { surface::FillBox(s, 0, 0, surface::kWidth - 1, kPictureTop - 1, 0); }

void ShowStatus(surface::Surface& s, std::string_view text, size_t width) {
  surface::MoveCursor(s, 1, 1);
  surface::WriteText(s, PadTo(text, width));
}

void ShowPrinting(surface::Surface& s) { ShowStatus(s, "PRINTING. STRIKE [ESCAPE] TO STOP.", 78); }

// Puts the progress strip over a printed band with XOR: once to mark it, once more to restore it.
void InvertBand(surface::Surface& s, const EditorState& ed, PrintOrientation orientation, int band) {
  const int origin = media::BandOrigin(orientation, band);
  if (orientation == PrintOrientation::Portrait) {
    surface::PutImage(s, 0, origin, ed.horizontal_strip, surface::PutAction::Xor);
  } else {
    surface::PutImage(s, origin, kPictureTop, ed.vertical_strip, surface::PutAction::Xor);
  }
}

// Polled after every printed column; any other key is dropped.
bool PollForEsc(surface::Surface& s) { return KeyCode(surface::PollKey(s)) == kKeyEsc; }

// The dump itself: set-up, the bands with their progress, the screen restored, the reset.
void SendBands(surface::Surface& s, const EditorState& ed, media::PrinterPins pins, PrintOrientation orientation) {
  const bool portrait = orientation == PrintOrientation::Portrait;
  ClearStatusLine(s);
  if (!portrait) ShowPrinting(s);
  surface::PrinterWrite(s, media::kDumpSetUp);
  // In portrait the first band takes in pixel rows 6 and 7 of the status line,
  // which must print blank whatever a failing set-up wrote there.
  if (portrait) ClearStatusLine(s);

  auto poll = [&s] { return PollForEsc(s); };
  const media::ColumnHook hook = media::ColumnHookFor(poll);
  std::string line;
  line.reserve(static_cast<size_t>(media::BandLength(pins, orientation)) + 1);
  int last_printed = -1;
  for (int band = 0; band < media::BandCount(orientation); ++band) {
    // A band stopped with Esc comes back empty and goes out as an empty line.
    const bool whole = media::BuildBand(s, pins, orientation, band, line, hook);
    line += kLineEnd;
    // One write per band: a failing band is reported once, abandoned, and the next one tried.
    surface::PrinterWrite(s, line);
    InvertBand(s, ed, orientation, band);
    last_printed = band;
    if (portrait && band == 0) {
      ClearStatusLine(s);
      ShowPrinting(s);
    }
    if (!whole) break;
  }
  for (int band = last_printed; band >= 0; --band) InvertBand(s, ed, orientation, band);
  surface::PrinterWrite(s, media::kDumpReset);
}

void ReturnToText(surface::Surface& s, const EditorState& ed) {
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  surface::SetTextGrid(s, kLineWidth, ed.settings.screen_rows);
  surface::ClearScreen(s);
}

PictureResult ReportMissing(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 12, 18, "The graphics file you defined does not exist.", MenuColours(ed.settings));
  PrintAt(s, 13, 18, "        Strike any key to continue ...       ", MenuColours(ed.settings));
  ReadKeyCode(s);
  ReturnToText(s, ed);
  ed.file_error = 0;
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
  // file behind, nor cost an empty file that was there.
  if (!surface::FileExists(name)) return ReportMissing(s, ed);
  std::vector<uint8_t> bytes;
  if (!surface::ReadFileBytes(s, name, bytes)) {
    // The handler has told why; like any failure inside a picture, the text goes on.
    ReturnToText(s, ed);
    ed.file_error = 0;
    return PictureResult::Printed;
  }
  // A file that cannot be drawn is refused before the screen changes, as a missing one is.
  if (bytes.empty() || !media::CheckScreenFile(bytes).ok) return ReportMissing(s, ed);

  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, kStatusColour, 0);
  ShowStatus(s, "Loading file.  Please wait ...", 77);
  media::DrawScreenFile(s, bytes, media::kDrawingArea);
  SendBands(s, ed, PinsOfLetter(printer_letter), OrientationOfLetter(orientation_letter));
  ReturnToText(s, ed);
  // As after the paint program's dump: a failure inside the picture never
  // restarts the job.
  ed.file_error = 0;
  return PictureResult::Printed;
}

}  // namespace editor
