#include "paint/fill/pattern_set.h"

#include <string>

#include "surface/surface.h"

namespace paint {

namespace {

// The tiles a new pattern file starts with, one hexadecimal attribute digit per pixel.
using TileRows = std::array<std::string_view, 8>;
constexpr std::array<TileRows, kTileCount> kDefaultTiles = {{
    // 1 red brick with grey mortar
    {"77777777", "44474444", "44474444", "44474444", "77777777", "44444447", "44444447", "44444447"},
    // 2 blue checkerboard
    {"11119999", "11119999", "11119999", "11119999", "99991111", "99991111", "99991111", "99991111"},
    // 3 green diagonal stripes
    {"AA000000", "0AA00000", "00AA0000", "000AA000", "0000AA00", "00000AA0", "000000AA", "A000000A"},
    // 4 yellow and brown bands
    {"EEEEEEEE", "EEEEEEEE", "66666666", "66666666", "EEEEEEEE", "EEEEEEEE", "66666666", "66666666"},
    // 5 magenta pinstripes
    {"55DD55DD", "55DD55DD", "55DD55DD", "55DD55DD", "55DD55DD", "55DD55DD", "55DD55DD", "55DD55DD"},
    // 6 cyan polka dots
    {"00000000", "03300000", "03300000", "00000000", "00000000", "00000330", "00000330", "00000000"},
    // 7 dark grey lattice
    {"88888888", "80008000", "80008000", "80008000", "88888888", "80008000", "80008000", "80008000"},
    // 8 white diamonds on blue
    {"111FF111", "11FFFF11", "1FFFFFF1", "FFFFFFFF", "1FFFFFF1", "11FFFF11", "111FF111", "11111111"},
    // 9 light cyan zigzag on blue
    {"B1111111", "1B11111B", "11B111B1", "111B1B11", "1111B111", "11111111", "11111111", "11111111"},
    // 10 red tartan
    {"44424442", "44424442", "22222222", "44424442", "44424442", "44424442", "EEEEEEEE", "44424442"},
    // 11 magenta hearts
    {"00000000", "0DD0DD00", "DDDDDDD0", "DDDDDDD0", "0DDDDD00", "00DDD000", "000D0000", "00000000"},
    // 12 yellow sparkles on blue
    {"11111111", "111E1111", "111E1111", "1EEEEE11", "111E1111", "111E1111", "11111111", "11111111"},
    // 13 grey half-tone
    {"70707070", "07070707", "70707070", "07070707", "70707070", "07070707", "70707070", "07070707"},
    // 14 white ruled lines on dark grey
    {"FFFFFFFF", "88888888", "FFFFFFFF", "88888888", "FFFFFFFF", "88888888", "FFFFFFFF", "88888888"},
    // 15 green rings
    {"00AAAA00", "0A0000A0", "A000000A", "A000000A", "A000000A", "A000000A", "0A0000A0", "00AAAA00"},
    // 16 light red back-slanted stripes on red
    {"CC444444", "C444444C", "444444CC", "44444CC4", "4444CC44", "444CC444", "44CC4444", "4CC44444"},
    // 17 grey floor tiles
    {"88888888", "8FFFFF77", "8FF77777", "8F777777", "8F777777", "87777777", "87777777", "87777777"},
    // 18 grass
    {"000A0000", "A00A000A", "A0AA00AA", "AAA20AA2", "2A22A2A2", "22222222", "22222222", "22222222"},
    // 19 water ripples
    {"11111111", "99111199", "11999911", "11111111", "11111111", "99111199", "11999911", "11111111"},
    // 20 confetti
    {"C0000E00", "00000000", "000A0000", "00000009", "0D000000", "00000000", "00000B00", "00D00000"},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

Tile EncodeTile(const TileRows& rows) {
  Tile tile{};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int attr = c < static_cast<int>(rows[r].size()) ? HexDigit(rows[r][c]) : 0;
      for (int plane = 0; plane < 4; ++plane) {
        if (attr & (1 << plane)) tile[r * 4 + plane] |= static_cast<uint8_t>(0x80 >> c);
      }
    }
  }
  return tile;
}

std::string DefaultSettingsRecord() {
  std::string record = "9 PIN";
  record.resize(29, ' ');
  return record + "7PC";
}

Tile DefaultTile(int number) { return EncodeTile(kDefaultTiles[number - 1]); }

PatternSet DefaultPatternSet() {
  PatternSet set;
  set.settings = DefaultSettingsRecord();
  for (int i = 0; i < kTileCount; ++i) set.tiles[i] = DefaultTile(i + 1);
  return set;
}

int ChartBorder(const PatternSet& patterns) {
  if (patterns.settings.size() < 30) return 0;
  const char c = patterns.settings[29];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

void SetChartBorder(PatternSet& patterns, int attribute) {
  if (patterns.settings.size() < kSettingsLength) patterns.settings.resize(kSettingsLength, ' ');
  patterns.settings[29] = std::to_string(attribute).back();
}

void LoadPatternFile(surface::Surface& s, PatternSet& patterns, std::string_view file_name) {
  patterns = DefaultPatternSet();
  // A missing file is created at quit; creating it empty now would gain nothing.
  if (!surface::FileExists(file_name)) return;
  surface::DosFile file;
  if (!surface::OpenFile(s, file, file_name, surface::FileMode::Random, kTileBytes)) return;
  const int64_t length = surface::FileLength(s, file);
  const auto held = [&](int record) { return length >= static_cast<int64_t>(record) * kTileBytes; };
  std::array<uint8_t, kTileBytes> bytes{};
  if (held(1)) {
    surface::GetRecord(s, file, 1, bytes);
    patterns.settings.assign(bytes.begin(), bytes.end());
  }
  for (int i = 0; i < kTileCount; ++i) {
    if (held(i + 2)) surface::GetRecord(s, file, i + 2, patterns.tiles[i]);
  }
  surface::CloseFile(s, file);
}

void SavePatternFile(surface::Surface& s, PatternSet& patterns, std::string_view file_name) {
  patterns.settings.resize(kSettingsLength, ' ');
  // Character 30 is written back as the attribute it reads as, so one that is no digit becomes "0".
  SetChartBorder(patterns, ChartBorder(patterns));
  surface::DosFile file;
  if (!surface::OpenFile(s, file, file_name, surface::FileMode::RandomNew, kTileBytes)) return;
  const auto* settings = reinterpret_cast<const uint8_t*>(patterns.settings.data());
  surface::PutRecord(s, file, 1, std::span<const uint8_t>(settings, kSettingsLength));
  for (int i = 0; i < kTileCount; ++i) surface::PutRecord(s, file, i + 2, patterns.tiles[i]);
  surface::CloseFile(s, file);
}

}  // namespace paint
