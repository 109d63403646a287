// The pattern set as the program holds it: the 32-character settings record
// and the twenty 8 x 8 tiles. Core keeps it for the close question; reading
// and writing the pattern file, and the defaults, are fill/pattern_set.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace paint {

constexpr int kTileCount = 20;
constexpr int kTileBytes = 32;
constexpr int kSettingsLength = 32;

// 8 rows of 4 bytes; per row the planes of value 1, 2, 4, 8; bit 7 leftmost.
using Tile = std::array<uint8_t, kTileBytes>;

struct PatternSet {
  // 1-29 printer label, 30 chart-border digit, 31 item fill mode, 32 grid fill mode.
  std::string settings;
  std::array<Tile, kTileCount> tiles{};
};

}  // namespace paint
