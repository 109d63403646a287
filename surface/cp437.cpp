#include "surface/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace surface {

namespace {

constexpr char32_t kTable[256] = {
    0x0020,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x2302,
    // 0x80
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// The codes other than printable ASCII by the character they show, so that a
// look-up is a binary search (text is converted a character at a time); of
// two codes showing one character the lower comes first.
struct Reverse {
  char32_t unicode;
  uint8_t code;
};
constexpr std::array<Reverse, 160> kReverse = [] {
  std::array<Reverse, 160> out{};
  size_t n = 0;
  for (int i = 1; i < 256; ++i)
    if (i < 0x20 || i >= 0x7F) out[n++] = {kTable[i], static_cast<uint8_t>(i)};
  std::sort(out.begin(), out.end(), [](const Reverse& a, const Reverse& b) {
    return a.unicode != b.unicode ? a.unicode < b.unicode : a.code < b.code;
  });
  return out;
}();

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return kTable[code]; }

int UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  switch (c) {                 // forms that CP437 shows with a neighbouring glyph
    case 0x03B2: return 0xE1;  // beta drawn as sharp s
    case 0x2126: return 0xEA;  // ohm sign
    case 0x00A0: return 0xFF;
    default: break;
  }
  const Reverse* found =
      std::lower_bound(kReverse.begin(), kReverse.end(), c, [](const Reverse& r, char32_t u) { return r.unicode < u; });
  return found != kReverse.end() && found->unicode == c ? found->code : -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) { return Cp437TextToUtf8(cp437, PicturedCodes().set()); }

std::string Utf8ToCp437(std::string_view utf8, char missing) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = UnicodeToCp437(DecodeUtf8(utf8, pos));
    out += code < 0 ? missing : static_cast<char>(code);
  }
  return out;
}

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut short, by the end of the text or by a byte that cannot
  // continue it, is one bad character; what follows is decoded afresh.
  for (int i = 1; i <= extra; ++i) {
    const size_t at = pos + static_cast<size_t>(i);
    if (at >= text.size()) {
      pos = at;
      return 0xFFFD;
    }
    const uint8_t b = byte(at);
    if ((b & 0xC0) != 0x80) {
      pos += static_cast<size_t>(i);
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  return c;
}

// ---------------------------------------------------------------- names

namespace {

constexpr char32_t kEscapeMark = 0x2302;   // what code 127 shows, ⌂
constexpr char32_t kRawByteBase = 0xDC00;  // ⌂DC80; .. ⌂DCFF; stand for bytes 128-255
constexpr size_t kMaxEscapeDigits = 6;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What an escape may stand for: a control code, a code point beyond ASCII, or
// a byte that is not UTF-8. Printable ASCII never needs one, and refusing it
// keeps an escape from making a path separator.
bool EscapableValue(char32_t v) {
  if (v == 0) return false;
  if (v < 0x20 || v == 0x7F) return true;
  if (v < 0x80 || v > 0x10FFFF) return false;
  if (v >= 0xD800 && v <= 0xDFFF) return v >= kRawByteBase + 0x80 && v <= kRawByteBase + 0xFF;
  return true;
}

// Reads the body of an escape ("20AC;") at `pos`: its value and length, or
// false when the text there is no escape body.
bool EscapeBodyAt(std::string_view text, size_t pos, char32_t& value, size_t& length) {
  char32_t v = 0;
  size_t digits = 0;
  while (pos + digits < text.size() && digits < kMaxEscapeDigits) {
    const int h = HexValue(text[pos + digits]);
    if (h < 0) break;
    v = v * 16 + static_cast<char32_t>(h);
    ++digits;
  }
  if (digits == 0 || pos + digits >= text.size() || text[pos + digits] != ';' || !EscapableValue(v)) return false;
  value = v;
  length = digits + 1;
  return true;
}

void AppendEscape(std::string& out, char32_t v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += kNameEscape;
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[v % 16]);
    v /= 16;
  } while (v != 0);
  out += digits;
  out += ';';
}

// One code point of well-formed UTF-8 at `pos` (shortest form, no
// surrogates); false, leaving `pos`, when the bytes there are not one.
bool DecodeStrictUtf8(std::string_view text, size_t& pos, char32_t& c) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  size_t extra = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    c = b0;
    ++pos;
    return true;
  }
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, min = 0x80, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, min = 0x800, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, min = 0x10000, c = b0 & 0x07;
  } else {
    return false;
  }
  if (pos + extra >= text.size()) return false;
  for (size_t i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  pos += extra + 1;
  return true;
}

// The codes by the character they show exactly, for a look-up at a glance
// (texts are converted a character at a time); of two codes showing one
// character the lower, and 0 where none shows it.
constexpr char32_t kLastShown = [] {
  char32_t last = 0;
  for (const char32_t c : kTable) last = std::max(last, c);
  return last;
}();
constexpr std::array<uint8_t, kLastShown + 1> kExact = [] {
  std::array<uint8_t, kLastShown + 1> out{};
  for (int i = 255; i >= 1; --i) out[kTable[i]] = static_cast<uint8_t>(i);
  return out;
}();

// The CP437 code that shows exactly this character, or -1: a character only
// drawn like another (beta as sharp s) would come back as that other one.
int ExactCp437(char32_t c) { return c < kExact.size() && kExact[c] != 0 ? kExact[c] : -1; }

}  // namespace

std::string Cp437NameToUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const uint8_t code = static_cast<uint8_t>(name[i]);
    char32_t value = 0;
    size_t length = 0;
    if (name[i] == kNameEscape && EscapeBodyAt(name, i + 1, value, length)) {
      if (value >= kRawByteBase + 0x80 && value <= kRawByteBase + 0xFF) {
        out += static_cast<char>(value - kRawByteBase);
      } else {
        AppendUtf8(out, value);
      }
      i += length;
      continue;
    }
    if (code < 0x80 && code >= 0x20 && code != 0x7F) {
      out += static_cast<char>(code);
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

std::string Utf8NameToCp437(std::string_view utf8_name) {
  std::string out;
  out.reserve(utf8_name.size());
  size_t pos = 0;
  while (pos < utf8_name.size()) {
    char32_t c = 0;
    if (!DecodeStrictUtf8(utf8_name, pos, c)) {
      AppendEscape(out, kRawByteBase + static_cast<uint8_t>(utf8_name[pos]));
      ++pos;
      continue;
    }
    const int code = ExactCp437(c);
    char32_t ignored = 0;
    size_t length = 0;
    // What follows an escape mark comes out unchanged when it is ASCII, so it
    // can be looked at here to see whether the mark would start an escape.
    if (code < 0 || (c == kEscapeMark && EscapeBodyAt(utf8_name, pos, ignored, length))) {
      AppendEscape(out, c);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

std::string Cp437LineToUtf8(std::string_view line) { return Cp437TextToUtf8(line, PicturedCodes()); }

// ---------------------------------------------------------------- texts

std::string Cp437TextToUtf8(std::string_view cp437, const PicturedCodes& pictured) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const uint8_t code = static_cast<uint8_t>(ch);
    if (code < 0x80 && !pictured[code]) {
      out += ch;
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

std::string Utf8TextToCp437(std::string_view utf8, const PicturedCodes& pictured, Utf8TextMisses& misses) {
  misses = {};
  const auto miss = [&misses](size_t at) {
    if (misses.count++ == 0) misses.first = at;
  };
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    // ASCII stays as it is, a run at a time.
    size_t run = pos;
    while (run < utf8.size() && static_cast<uint8_t>(utf8[run]) < 0x80) ++run;
    out.append(utf8, pos, run - pos);
    if ((pos = run) == utf8.size()) break;
    const size_t at = pos;
    char32_t c = 0;
    if (!DecodeStrictUtf8(utf8, pos, c)) {
      miss(at);
      ++pos;
      continue;
    }
    const int code = ExactCp437(c);
    if (code < 0 || (code < 0x80 && !pictured[static_cast<size_t>(code)])) {
      miss(at);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

bool IsUtf8Text(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
    } else if (!DecodeStrictUtf8(text, pos, c)) {
      return false;
    }
  }
  return true;
}

size_t CutUtf8Tail(std::string_view text) {
  for (size_t k = 1; k <= 3 && k <= text.size(); ++k) {
    const uint8_t b = static_cast<uint8_t>(text[text.size() - k]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation: look further back for its lead
    const size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    return length > k ? k : 0;
  }
  return 0;
}

}  // namespace surface
