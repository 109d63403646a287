#include "paint/core/screen_text.h"

#include "surface/cp437.h"

namespace paint {

void ClearStatusLine(surface::Surface& s) { surface::FillBox(s, 0, 0, 639, 7, 0); }

void PrintAt(surface::Surface& s, int row, int col, std::string_view text, bool end_of_line) {
  surface::MoveCursor(s, row, col);
  surface::WriteText(s, text, end_of_line);
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = surface::UnicodeToCp437(surface::DecodeUtf8(utf8, pos));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

surface::KeyString UpperKey(const surface::KeyString& key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return surface::KeyString(1, static_cast<char>(key[0] - 32));
  return key;
}

bool IsYes(const surface::KeyString& key) {
  return key == "Y" || key == "y" || key == surface::ExtendedKey(surface::scan::kF1 + 2);
}

}  // namespace paint
