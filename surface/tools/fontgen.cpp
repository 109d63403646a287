// Build-time tool: turns two PSF1 console fonts with Unicode tables into the
// CP437 glyph tables of the surface. Glyphs the fonts lack, or show only
// with another character's glyph, are drawn here.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "surface/cp437.h"

namespace {

struct Psf {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, size_t> by_unicode;
};

bool ReadPsf1(const char* path, Psf& font) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) return false;
  const int mode = data[2];
  font.height = data[3];
  const size_t count = (mode & 1) ? 512 : 256;
  size_t pos = 4;
  if (data.size() < pos + count * static_cast<size_t>(font.height)) return false;
  for (size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(data.begin() + static_cast<long>(pos),
                             data.begin() + static_cast<long>(pos + font.height));
    pos += static_cast<size_t>(font.height);
  }
  if (!(mode & 2)) return false;
  for (size_t g = 0; g < count && pos + 1 < data.size(); ++g) {
    bool in_sequence = false;
    while (pos + 1 < data.size()) {
      const unsigned u = data[pos] | (data[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence && !font.by_unicode.count(u)) font.by_unicode[u] = g;
    }
  }
  return true;
}

// Our own 8 x 8 drawings of characters the console fonts lack, or only
// approximate with the glyph of another character.
const std::map<char32_t, std::vector<uint8_t>> kOwnGlyphs = {
    {0x20A7, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
    {0x2310, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
    {0x221E, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {0x2229, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {0x2261, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},  // identical to
    {0x207F, {0x78, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00}},  // superscript n
    {0x2302, {0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0x00, 0x00}},  // house
    {0x2219, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}},  // bullet operator
    {0x25BA, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},  // right-pointing pointer
    {0x25C4, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},  // left-pointing pointer
    {0x25B2, {0x00, 0x10, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0x00}},  // up-pointing triangle
    {0x25BC, {0x00, 0xFE, 0x7C, 0x7C, 0x38, 0x38, 0x10, 0x00}},  // down-pointing triangle
    {0x03B1, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
    {0x0393, {0xFE, 0x66, 0x60, 0x60, 0x60, 0x60, 0xF0, 0x00}},  // capital gamma
    {0x03A9, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},  // capital omega
    {0x03C6, {0x10, 0x10, 0x7C, 0xD6, 0xD6, 0x7C, 0x10, 0x10}},  // phi
    {0x00B6, {0x7F, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x00}},  // pilcrow
};

// Characters a font may carry under a neighbouring code point.
const std::map<char32_t, char32_t> kAliases = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

// An 8-row drawing placed in a taller cell: rows repeated evenly to fill it.
std::vector<uint8_t> Stretch(const std::vector<uint8_t>& rows8, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r) out[static_cast<size_t>(r)] = rows8[static_cast<size_t>(r * 8 / height)];
  return out;
}

// The arms of the box-drawing characters 179-218, up, down, left, right:
// 0 none, 1 single line, 2 double line.
const char* const kBoxArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // 179-188
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // 189-198
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // 199-208
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 209-218
};

// Draws a box-drawing character from its arms so that single lines meet the
// font's own: vertical single lines in columns 3-4, horizontal ones on row
// `mid`. Double lines lie either side (columns 1-2 and 5-6, rows mid -+ 1) and
// turn into each other at corners and junctions.
std::vector<uint8_t> BoxGlyph(int code, int height, int mid) {
  const char* arms = kBoxArms[code - 179];
  const bool up = arms[0] != '0', down = arms[1] != '0', left = arms[2] != '0', right = arms[3] != '0';
  const char vert = up ? arms[0] : arms[1];
  const char horiz = left ? arms[2] : arms[3];
  std::vector<uint8_t> rows(static_cast<size_t>(height), 0);
  auto vline = [&](uint8_t mask, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) rows[static_cast<size_t>(y)] |= mask;
  };
  auto hline = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
  };
  const int top = mid - 1, bottom = mid + 1, last = height - 1;
  if (vert == '1') {
    // A single line stops at the near double line where it tees into one, and
    // runs on to the far one at a corner.
    const bool tee = left && right;
    if (up) vline(0x18, 0, horiz != '2' || down ? mid : (tee ? top : bottom));
    if (down) vline(0x18, horiz != '2' || up ? mid : (tee ? bottom : top), last);
  } else if (vert == '2') {
    const bool dh = horiz == '2';
    if (up) {
      vline(0x60, 0, dh && left ? top : (dh && !down ? bottom : mid));
      vline(0x06, 0, dh && right ? top : (dh && !down ? bottom : mid));
    }
    if (down) {
      vline(0x60, dh && left ? bottom : (dh && !up ? top : mid), last);
      vline(0x06, dh && right ? bottom : (dh && !up ? top : mid), last);
    }
  }
  if (horiz == '1') {
    const bool through = vert != '2' || (left && right);
    const bool tee = up && down;
    if (left) hline(mid, 0, through ? 4 : (tee ? 1 : 6));
    if (right) hline(mid, through ? 3 : (tee ? 6 : 1), 7);
  } else if (horiz == '2') {
    if (vert != '2') {
      if (left) hline(top, 0, 4), hline(bottom, 0, 4);
      if (right) hline(top, 3, 7), hline(bottom, 3, 7);
    } else {
      if (left) hline(top, 0, up ? 2 : (right ? 4 : 6)), hline(bottom, 0, down ? 2 : (right ? 4 : 6));
      if (right) hline(top, up ? 5 : (left ? 3 : 1), 7), hline(bottom, down ? 5 : (left ? 3 : 1), 7);
    }
  }
  return rows;
}

// The row on which the font draws its single horizontal line.
int HorizontalLineRow(const Psf& font) {
  auto it = font.by_unicode.find(0x2500);
  if (it != font.by_unicode.end()) {
    const std::vector<uint8_t>& g = font.glyphs[it->second];
    for (size_t r = 0; r < g.size(); ++r) {
      if (g[r] == 0xFF) return static_cast<int>(r);
    }
  }
  return font.height / 2;
}

// Our own glyph for a code, if we have one: box drawings, then the 8 x 8
// drawings above.
bool OwnGlyph(int code, int height, int mid, std::vector<uint8_t>& rows) {
  if (code >= 179 && code <= 218) {
    rows = BoxGlyph(code, height, mid);
    return true;
  }
  auto own = kOwnGlyphs.find(surface::Cp437ToUnicode(static_cast<uint8_t>(code)));
  if (own == kOwnGlyphs.end()) return false;
  rows = Stretch(own->second, height);
  return true;
}

bool IsBlankCode(int code) { return code == 0 || code == 32 || code == 255; }

// The 256 glyphs of one height. Read-back in graphics mode matches cells
// against these, so a code the font shows with another character's glyph (or
// a blank) gets our own drawing, and every non-blank code must end up distinct.
bool BuildTable(const Psf& font, int height, std::vector<std::vector<uint8_t>>& table) {
  const int mid = HorizontalLineRow(font);
  bool ok = true;
  table.assign(256, {});
  for (int code = 0; code < 256; ++code) {
    std::vector<uint8_t>& rows = table[static_cast<size_t>(code)];
    const char32_t u = code == 0 ? U' ' : surface::Cp437ToUnicode(static_cast<uint8_t>(code));
    auto it = font.by_unicode.find(u);
    if (it != font.by_unicode.end()) {
      rows = font.glyphs[it->second];
    } else if (!OwnGlyph(code, height, mid, rows)) {
      auto alias = kAliases.find(u);
      if (alias != kAliases.end() && font.by_unicode.count(alias->second)) {
        rows = font.glyphs[font.by_unicode.at(alias->second)];
      } else {
        std::fprintf(stderr, "fontgen: no glyph for CP437 %d (U+%04X), height %d\n", code, static_cast<unsigned>(u),
                     height);
        ok = false;
        rows.assign(static_cast<size_t>(height), 0);
      }
    }
    if (code == 0) rows.assign(static_cast<size_t>(height), 0);
  }
  // Codes sharing a glyph (a blank one included) take our own drawing where we have one.
  // Glyphs are keyed as byte strings: g++ 12 at -O2 warns falsely on maps keyed by vectors.
  const auto key = [&](int code) {
    const std::vector<uint8_t>& rows = table[static_cast<size_t>(code)];
    return std::string(rows.begin(), rows.end());
  };
  const std::string blank(static_cast<size_t>(height), '\0');
  std::map<std::string, std::vector<int>> users;
  for (int code = 0; code < 256; ++code) users[key(code)].push_back(code);
  for (const auto& [rows, codes] : users) {
    if (codes.size() < 2) continue;
    for (int code : codes) {
      if (rows == blank && IsBlankCode(code)) continue;
      std::vector<uint8_t> own;
      if (OwnGlyph(code, height, mid, own)) table[static_cast<size_t>(code)] = own;
    }
  }
  users.clear();
  for (int code = 0; code < 256; ++code) {
    if (!IsBlankCode(code)) users[key(code)].push_back(code);
  }
  for (const auto& [rows, codes] : users) {
    if (codes.size() < 2 && rows != blank) continue;
    std::fprintf(stderr, "fontgen: height %d: codes", height);
    for (int code : codes) std::fprintf(stderr, " %d", code);
    std::fprintf(stderr, " have %s glyph\n", rows == blank ? "a blank" : "the same");
    ok = false;
  }
  return ok;
}

bool Emit(std::FILE* out, const Psf& font, const char* name, int height) {
  std::vector<std::vector<uint8_t>> table;
  const bool ok = BuildTable(font, height, table);
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
  for (const std::vector<uint8_t>& rows : table) {
    std::fprintf(out, "    {");
    for (int r = 0; r < height; ++r)
      std::fprintf(out, "0x%02X%s", rows[static_cast<size_t>(r)], r + 1 < height ? "," : "");
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen VGA8.psf VGA14.psf OUT.cpp\n");
    return 2;
  }
  Psf f8, f14;
  if (!ReadPsf1(argv[1], f8) || f8.height != 8 || !ReadPsf1(argv[2], f14) || f14.height != 14) {
    std::fprintf(stderr, "fontgen: cannot read the console fonts\n");
    return 1;
  }
  const std::string tmp = std::string(argv[3]) + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated by fontgen from the VGA console fonts. Do not edit.\n");
  std::fprintf(out, "#include <cstdint>\n\nnamespace surface {\nnamespace {\n");
  const bool ok8 = Emit(out, f8, "kFont8", 8);
  const bool ok = Emit(out, f14, "kFont14", 14) && ok8;
  std::fprintf(out, "}  // namespace\n\n");
  std::fprintf(out, "const uint8_t* Glyph8(uint8_t ch) { return kFont8[ch]; }\n");
  std::fprintf(out, "const uint8_t* Glyph14(uint8_t ch) { return kFont14[ch]; }\n\n}  // namespace surface\n");
  std::fclose(out);
  if (!ok) return 1;
  return std::rename(tmp.c_str(), argv[3]) == 0 ? 0 : 1;
}
