// Code page 437 and Unicode. Codes 1-31 and 127 map to their graphic forms.
#pragma once

#include <bitset>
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

// ---- Names and command lines between the programs and the system
//
// The programs spell names in CP437; the system spells them in UTF-8. A name
// on disk may hold a character CP437 lacks, or bytes that are not UTF-8 at
// all; it is given to the programs with an escape, so that it can still be
// shown, typed, picked from a list and opened: the escape mark (code 127, ⌂),
// the code point in hexadecimal and a semicolon, as in "caf⌂20AC;" for "caf€".
// A byte that is not UTF-8 is written as the code point of a lone surrogate,
// ⌂DC80; to ⌂DCFF; for bytes 128-255, which no UTF-8 text can hold. A ⌂ of the
// name itself stays as it is unless what follows it would read as an escape;
// then it is escaped too (⌂2302;). Every name on disk thus comes back exactly.
constexpr char kNameEscape = 127;

// A program's name as the system spells it: characters as UTF-8 (codes 1-31
// as their graphic forms, as they are shown), escapes turned back into what
// they stand for.
std::string Cp437NameToUtf8(std::string_view name);
// A name from the system as the programs spell it, with escapes for what
// CP437 cannot show.
std::string Utf8NameToCp437(std::string_view utf8_name);
// A command line for the system: codes 128-255 as the UTF-8 of their
// characters, ASCII (tabs and other controls included) as it is.
std::string Cp437LineToUtf8(std::string_view line);

// ---- Texts between code page 437 and UTF-8
//
// A text keeps its ASCII as it is, so that its tabs, line ends and other
// control codes go on meaning what they meant; the codes 128-255 are the
// characters they show. A control code may stand for its picture instead (☺
// for 1, → for 26, ⌂ for 127): `pictured` names the codes below 128 that do.
using PicturedCodes = std::bitset<128>;

// CP437 text as UTF-8. Every code has a form, so this never fails.
std::string Cp437TextToUtf8(std::string_view cp437, const PicturedCodes& pictured);

// What Utf8TextToCp437 left out.
struct Utf8TextMisses {
  size_t count = 0;  // characters left out
  size_t first = 0;  // where the first of them starts, in bytes of the UTF-8 text
};

// UTF-8 text as CP437: ASCII as it is, any other character as the one code
// that shows exactly it, a pictured control code or one of 128-255. Never
// fails: a character without such a code (one CP437 lacks, one it only draws
// like another, as beta drawn as sharp s, the picture of a code that is not
// pictured) and every byte that is not well-formed UTF-8 are left out and
// counted in `misses`, so that converting back gives the text again exactly
// when there are none.
std::string Utf8TextToCp437(std::string_view utf8, const PicturedCodes& pictured, Utf8TextMisses& misses);

// True when the whole text is well-formed UTF-8 (shortest forms, no
// surrogates).
bool IsUtf8Text(std::string_view text);
// How many bytes at the end of the text begin a UTF-8 sequence that the end
// cuts short (0-3), as where a read of a file's start stopped.
size_t CutUtf8Tail(std::string_view text);

}  // namespace surface
