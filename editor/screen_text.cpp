/*
 * Places coloured text on the screen and trims, pads or upper-cases strings, each string helper
 * returning a new string and leaving its argument alone.
 */
#include "editor/screen_text.h"

#include <cctype>

namespace editor {

void PrintAt(surface::Surface& s, int row, int col, std::string_view text, ColourPair colours) {
  surface::MoveCursor(s, row, col);
  surface::SetColors(s, colours.fg, colours.bg);
  surface::WriteText(s, text);
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string PadTo(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  // The cut came first, so this only adds blanks: "ab" at width 4 gains two.
  out.resize(width, ' ');
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values, which bytes above 127 can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace editor
