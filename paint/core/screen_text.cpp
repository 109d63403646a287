#include "paint/core/screen_text.h"

namespace paint {

void ClearStatusLine(surface::Surface& s) { surface::FillBox(s, 0, 0, 639, 7, 0); }

void PrintAt(surface::Surface& s, int row, int col, std::string_view text, bool end_of_line) {
  surface::MoveCursor(s, row, col);
  surface::WriteText(s, text, end_of_line);
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text);
  // Longer text is kept whole, not cut.
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string ScreenText(surface::Surface& s, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(surface::ReadScreenChar(s, row, c));
  return text;
}

std::string WithoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string WithoutTrailingBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

surface::KeyString UpperKey(const surface::KeyString& key) {
  // 'a' is 97 and 97 - 32 = 65, 'A'. The length test leaves extended keys alone.
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return surface::KeyString(1, static_cast<char>(key[0] - 32));
  return key;
}

bool IsYes(const surface::KeyString& key) {
  // Function key scan codes run in sequence, so F1 plus 2 is F3.
  return key == "Y" || key == "y" || key == surface::ExtendedKey(surface::scan::kF1 + 2);
}

}  // namespace paint
