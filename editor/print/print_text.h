// The text printing utility: the lines in use to the printer or to a file,
// with form feeds and escapes restored, the line-drawing characters made
// plain ASCII unless the printer definition allows them, and on the printer
// every picture line printed as the picture it names.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// The destination that means the printer channel; anything else is a file name.
inline constexpr std::string_view kPrinterDestination = "LPT1:";

// A buffer line as it is sent: trailing blanks dropped, the form feed and
// escape marks turned back into 12 and 27 and, unless `line_drawing` is "Y",
// the box-drawing and block characters replaced by ASCII (the double vertical
// bar alternating "[" and "]" from "[" on every line).
std::string PrintedLineText(const std::string& buffer_line, std::string_view line_drawing);

// What a picture line asks for.
struct PictureLine {
  std::string name;             // in upper case; may be empty
  char printer_letter = 0;      // H: 24 pins, anything else 9
  char orientation_letter = 0;  // L: landscape, anything else portrait
};

// Reads a sent line beginning "~~": after the tildes, in upper case, the last
// character is the orientation letter and the one before it its separator,
// the character before that the printer letter and the one before that its
// separator; the rest is the name. False, leaving `out` alone, when the line
// does not begin with "~~" or has fewer than four characters after them (no
// room for the letters): such a line prints as text.
bool ParsePictureLine(std::string_view sent_line, PictureLine& out);

// Main-menu Print, once the destination is chosen: prints lines 1 to the line
// count to `destination` (kPrinterDestination or a file, which is replaced).
void PrintText(surface::Surface& s, EditorState& ed, const std::string& destination);

}  // namespace editor
