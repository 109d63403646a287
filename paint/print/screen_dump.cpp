#include "paint/print/screen_dump.h"

#include "media/screen_dump.h"
#include "paint/core/error_handler.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "surface/printer.h"

namespace paint {

namespace {

using media::PrintOrientation;

constexpr std::string_view kPrintMenuLabels = " Portrait   Landscape  Configure  Form feed    eXit    ";
constexpr std::string_view kPrintMenuKeys = "PLCFX";
constexpr std::string_view kPrinterTypeLabels = "   9 pin     24 pin      eXit    ";
constexpr std::string_view kPrinterTypeKeys = "92X";
constexpr size_t kPrinterLabelLength = 29;

// The channel follows every 13 with a 10 itself, so a line is ended with the
// 13 alone: sending 13 10 would put 13 10 10 on the wire.
constexpr char kLineEnd = '\r';
constexpr std::string_view kEmptyLine{&kLineEnd, 1};
constexpr std::string_view kFormFeed = "\f";

// The channel keeps bytes after the last line end until it is closed. Closing
// it hands them on now, so the printer gets the reset or the form feed at once
// (a spooler gets each dump as one job), and a failure is reported while the
// menu is still up. The next write opens it again.
void FlushPrinter(surface::Surface& s) { surface::PrinterClose(s); }

}  // namespace

std::optional<media::PrinterPins> SelectedPrinter(const PatternSet& patterns) {
  if (patterns.settings.empty()) return std::nullopt;
  if (patterns.settings[0] == '9') return media::PrinterPins::Nine;
  if (patterns.settings[0] == '2') return media::PrinterPins::TwentyFour;
  return std::nullopt;
}

void SetPrinterLabel(PatternSet& patterns, std::string_view label) {
  if (patterns.settings.size() < kSettingsLength) patterns.settings.resize(kSettingsLength, ' ');
  patterns.settings.replace(0, kPrinterLabelLength, Padded(label, kPrinterLabelLength));
}

bool PollForEsc(surface::Surface& s) { return surface::PollKey(s) == surface::KeyString(1, surface::kEsc); }

void ScreenDump(surface::Surface& s, PaintState& p, media::PrinterPins pins, PrintOrientation orientation) {
  ClearErrorFlag(p);
  // The cursor must not print.
  TogglePenCursor(s, p);
  PrintAt(s, 1, 1, Padded("Checking printer ...", 77));
  surface::PrinterWrite(s, kEmptyLine);
  // A printer that failed the probe gets nothing more.
  if (p.error_flag == ErrorFlag::None) {
    media::SendDump(s, pins, orientation, {p.images.status_bar, p.images.vertical_strip});
    FlushPrinter(s);
  }
  TogglePenCursor(s, p);
  ClearStatusLine(s);
  ClearErrorFlag(p);
}

void PrinterTypeMenu(surface::Surface& s, PaintState& p) {
  const std::string choice = OpenMenu(s, p, kPrinterTypeLabels, kPrinterTypeKeys);
  if (choice == "9") SetPrinterLabel(p.patterns, kNinePinLabel);
  if (choice == "2") SetPrinterLabel(p.patterns, kTwentyFourPinLabel);
  ClearStatusLine(s);
}

void PrintMenu(surface::Surface& s, PaintState& p) {
  ClearErrorFlag(p);
  for (;;) {
    // Esc gives the last key, X. An empty choice (a macro ended) shows the menu again.
    const std::string choice = OpenMenu(s, p, kPrintMenuLabels, kPrintMenuKeys);
    if (choice == "X") break;
    if (choice == "P" || choice == "L") {
      const PrintOrientation orientation = choice == "P" ? PrintOrientation::Portrait : PrintOrientation::Landscape;
      if (const std::optional<media::PrinterPins> pins = SelectedPrinter(p.patterns)) {
        ScreenDump(s, p, *pins, orientation);
      }
    } else if (choice == "C") {
      PrinterTypeMenu(s, p);
    } else if (choice == "F") {
      surface::PrinterWrite(s, kFormFeed);
      FlushPrinter(s);
    }
  }
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
  ClearErrorFlag(p);
}

}  // namespace paint
