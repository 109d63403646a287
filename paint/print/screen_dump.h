// Printing the picture: the print menu (quick command P), the printer-type
// menu and the bit-image screen dump with its printer byte stream.
#pragma once

#include <optional>
#include <string_view>

#include "media/band_encoder.h"
#include "paint/paint_state.h"

namespace paint {

// The labels the printer-type menu writes into characters 1-29 of the settings.
inline constexpr std::string_view kNinePinLabel = "9 PIN";
inline constexpr std::string_view kTwentyFourPinLabel = "24 PIN";

// The quick command P: Portrait, Landscape, Configure, Form feed and eXit,
// shown again after each until eXit or Esc.
void PrintMenu(surface::Surface& s, PaintState& p);

// Sets the printer label from the menu "9 pin", "24 pin", eXit.
void PrinterTypeMenu(surface::Surface& s, PaintState& p);

// Prints the drawing area (portrait: pixel rows 6-349; landscape: the picture
// turned a quarter clockwise) in bands, inverting each band on the screen as it
// goes and restoring them at the end; Esc stops it within one column.
void ScreenDump(surface::Surface& s, PaintState& p, media::PrinterPins pins, media::PrintOrientation orientation);

// The printer the settings select by their first character: "9" or "2"
// (for 24 pins); nothing for any other.
std::optional<media::PrinterPins> SelectedPrinter(const PatternSet& patterns);

// Puts the label, padded with spaces to 29 characters, at the start of the
// settings; characters 30-32 stay as they are.
void SetPrinterLabel(PatternSet& patterns, std::string_view label);

// The dump's keyboard check after every printed column: polls once without
// waiting and tells whether the key was Esc. Any other key is dropped.
bool PollForEsc(surface::Surface& s);

}  // namespace paint
