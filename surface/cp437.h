// Code page 437 and Unicode. Codes 1-31 and 127 map to their graphic forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace surface {

// Code 0 maps to U+0020 so that it shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);
// -1 when CP437 has no such character. Printable ASCII maps to itself.
int UnicodeToCp437(char32_t c);

// CP437 bytes as UTF-8 (graphic forms for control codes).
std::string Cp437ToUtf8(std::string_view cp437);
// UTF-8 text as CP437 bytes, `missing` for characters CP437 lacks.
std::string Utf8ToCp437(std::string_view utf8, char missing = '?');
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);
// Decodes one code point from UTF-8 at pos (advancing it); U+FFFD on bad bytes.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace surface
