// Small helpers for the status line and the text overlay.
#pragma once

#include <string>
#include <string_view>

#include "surface/surface.h"

namespace paint {

// Blanks text row 1 (pixel rows 0-7) in attribute 0.
void ClearStatusLine(surface::Surface& s);

// Writes CP437 text at (row, col) in the current foreground attribute.
void PrintAt(surface::Surface& s, int row, int col, std::string_view text, bool end_of_line = false);

// The text padded with spaces to `width` characters, so that it covers what was there.
std::string Padded(std::string_view text, size_t width);

// The characters shown in columns first-last of a text row.
std::string ScreenText(surface::Surface& s, int row, int first, int last);

// The text without the blanks a field pads it with on either side.
std::string WithoutBlanks(std::string_view text);

// The text without the blanks and NULs after it, as a field's cells read back
// (a cell never written holds NUL).
std::string WithoutTrailingBlanks(std::string_view text);

// A one-character key in upper case (ASCII letters only); other keys unchanged.
surface::KeyString UpperKey(const surface::KeyString& key);

// Yes for "Y", "y" and F3, as every yes/no question takes it.
bool IsYes(const surface::KeyString& key);

}  // namespace paint
