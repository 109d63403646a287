#include "editor/text_form.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace editor {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Codes whose raw control never reaches the buffer as itself: a tab becomes
// blanks, a form feed and an escape their marks, CR and LF end lines and ^Z
// the text. In the buffer they can only be the pictures ○ ◙ ♀ ♪ → ←.
constexpr char kNeverRaw[] = {9, 10, 12, 13, 26, 27};

// The control codes that a load keeps in the buffer as they are, by code (a
// table, since a load looks at every byte). Codes 20 and 21 are the marks of
// escape and form feed, so ¶ and § can stand for nothing else.
constexpr std::array<bool, 256> kKeptControl = [] {
  std::array<bool, 256> kept{};
  for (int c = 1; c < 32; ++c) kept[static_cast<size_t>(c)] = c != 20 && c != 21;
  kept[127] = true;
  for (const char c : kNeverRaw) kept[static_cast<size_t>(c)] = false;
  return kept;
}();

// Whether any byte is over 127, eight bytes at a time: most texts have none,
// and every load of them looks at all of it.
bool HoldsHighByte(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    if (word & kHighBits) return true;
  }
  for (; i < text.size(); ++i)
    if (static_cast<uint8_t>(text[i]) >= 0x80) return true;
  return false;
}

}  // namespace

EncodingChoice EncodingChoiceNamed(std::string_view name) {
  if (name == "utf8") return EncodingChoice::Utf8;
  if (name == "cp437") return EncodingChoice::Cp437;
  return EncodingChoice::Guess;
}

TextForm DetectTextForm(std::string_view bytes, EncodingChoice choice, bool cut, std::string_view& text) {
  text = bytes;
  if (const size_t end = text.find(kEndOfText); end != std::string_view::npos) {
    text = text.substr(0, end);
    cut = false;  // the text ends before the read did
  }
  TextForm form;
  std::string_view whole = text;
  if (cut) whole.remove_suffix(surface::CutUtf8Tail(whole));
  const bool utf8 = choice == EncodingChoice::Utf8 ||
                    (choice == EncodingChoice::Guess && HoldsHighByte(whole) && surface::IsUtf8Text(whole));
  if (utf8) {
    form.encoding = TextEncoding::Utf8;
    text = whole;
    form.byte_order_mark = text.starts_with(kByteOrderMark);
    if (form.byte_order_mark) text.remove_prefix(kByteOrderMark.size());
    form.control_pictures =
        std::none_of(text.begin(), text.end(), [](char c) { return kKeptControl[static_cast<uint8_t>(c)]; });
  }
  // The nearer of the two; each search is one block search, not a byte-by-byte look.
  const size_t at = std::min(text.find('\r'), text.find('\n'));
  if (at != std::string_view::npos && text[at] == '\n') {
    form.line_end = LineEnd::Lf;
  } else if (at != std::string_view::npos && at + 1 < text.size() && text[at + 1] != '\n') {
    form.line_end = LineEnd::Cr;
  } else if (at != std::string_view::npos && at + 1 == text.size() && !cut) {
    form.line_end = LineEnd::Cr;
  }
  form.last_line_ended = cut || text.empty() || text.back() == '\r' || text.back() == '\n';
  return form;
}

TextForm NewTextForm(EncodingChoice choice) {
  TextForm form;
  if (choice == EncodingChoice::Utf8) {
    form.encoding = TextEncoding::Utf8;
    form.line_end = LineEnd::Lf;
  }
  return form;
}

std::string TextFormName(const TextForm& form) {
  return std::string(form.encoding == TextEncoding::Utf8 ? "UTF-8 " : "437 ") + (form.line_end == LineEnd::CrLf ? "CRLF"
                                                                                 : form.line_end == LineEnd::Lf ? "LF"
                                                                                                                : "CR");
}

std::string_view LineEndBytes(LineEnd end) { return end == LineEnd::CrLf ? "\r\n" : end == LineEnd::Lf ? "\n" : "\r"; }

surface::PicturedCodes PicturedCodesOf(const TextForm& form) {
  surface::PicturedCodes codes;
  if (form.encoding != TextEncoding::Utf8) return codes;
  for (const char c : kNeverRaw) codes.set(static_cast<size_t>(c));
  if (form.control_pictures) {
    for (size_t c = 0; c < codes.size(); ++c)
      if (kKeptControl[c]) codes.set(c);
  }
  return codes;
}

}  // namespace editor
