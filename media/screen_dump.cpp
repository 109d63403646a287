#include "media/screen_dump.h"

#include <string>
#include <string_view>

namespace media {

namespace {

// The channel follows every 13 with a 10 itself, so a band is ended with the
// 13 alone: sending 13 10 would put 13 10 10 on the wire.
constexpr char kLineEnd = '\r';
constexpr int kPictureTop = 8;  // the landscape strip covers the drawing area below the status line
constexpr std::string_view kPrinting = "PRINTING. STRIKE [ESCAPE] TO STOP.";
constexpr size_t kStatusWidth = 78;

void ClearStatusLine(surface::Surface& s) { surface::FillBox(s, 0, 0, surface::kWidth - 1, kPictureTop - 1, 0); }

void ShowPrinting(surface::Surface& s) {
  std::string text(kPrinting);
  text.resize(kStatusWidth, ' ');
  surface::MoveCursor(s, 1, 1);
  surface::WriteText(s, text);
}

// Puts the progress strip over a printed band with XOR: once to mark it, once more to restore it.
void InvertBand(surface::Surface& s, DumpStrips strips, PrintOrientation orientation, int band) {
  const int origin = BandOrigin(orientation, band);
  if (orientation == PrintOrientation::Portrait) {
    surface::PutImage(s, 0, origin, strips.across, surface::PutAction::Xor);
  } else {
    surface::PutImage(s, origin, kPictureTop, strips.down, surface::PutAction::Xor);
  }
}

bool PollForEsc(surface::Surface& s) { return surface::PollKey(s) == surface::KeyString(1, surface::kEsc); }

}  // namespace

void SendDump(surface::Surface& s, PrinterPins pins, PrintOrientation orientation, DumpStrips strips) {
  const bool portrait = orientation == PrintOrientation::Portrait;
  ClearStatusLine(s);
  if (!portrait) ShowPrinting(s);
  surface::PrinterWrite(s, kDumpSetUp);
  // In portrait the first band takes in pixel rows 6 and 7 of the status line,
  // which must print blank whatever a failing set-up wrote there.
  if (portrait) ClearStatusLine(s);

  auto poll = [&s] { return PollForEsc(s); };
  const ColumnHook hook = ColumnHookFor(poll);
  std::string line;
  line.reserve(static_cast<size_t>(BandLength(pins, orientation)) + 1);
  int last_printed = -1;
  for (int band = 0; band < BandCount(orientation); ++band) {
    // A band stopped with Esc comes back empty and goes out as an empty line.
    const bool whole = BuildBand(s, pins, orientation, band, line, hook);
    line += kLineEnd;
    // One write per band: a failing band is reported once, abandoned, and the next one tried.
    surface::PrinterWrite(s, line);
    InvertBand(s, strips, orientation, band);
    last_printed = band;
    if (portrait && band == 0) {
      ClearStatusLine(s);
      ShowPrinting(s);
    }
    if (!whole) break;
  }
  for (int band = last_printed; band >= 0; --band) InvertBand(s, strips, orientation, band);
  surface::PrinterWrite(s, kDumpReset);
}

}  // namespace media
