// The pattern set's file, where it is kept between runs, its defaults and
// the chart settings of its record; the set itself is core/pattern_set_data.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "paint/core/pattern_set_data.h"

namespace surface {
struct Surface;
}

namespace paint {

constexpr std::string_view kPatternFileName = "KALMOTH.PAT";

// Attributes 0-15 as four binary digits, most significant first; the pattern
// editor splits a pixel into its planes with it.
constexpr std::array<std::string_view, 16> kNibbleTable = {"0000", "0001", "0010", "0011", "0100", "0101",
                                                           "0110", "0111", "1000", "1001", "1010", "1011",
                                                           "1100", "1101", "1110", "1111"};

// Turns 8 rows of 8 hexadecimal attribute digits into the plane-wise tile form.
Tile EncodeTile(const std::array<std::string_view, 8>& rows);

// What a record missing from the pattern file reads as.
std::string DefaultSettingsRecord();
Tile DefaultTile(int number);  // number 1-20
PatternSet DefaultPatternSet();

// The chart-frame attribute: the digit at character 30 of the settings, 0 when
// it is no digit.
int ChartBorder(const PatternSet& patterns);

// The fill modes of the item charts and of the grid charts, characters 31 and
// 32: 'P' fills with patterns, any other character (' ' when the record is
// short) with colours.
inline char ItemFillMode(const PatternSet& patterns) {
  return patterns.settings.size() > 30 ? patterns.settings[30] : ' ';
}
inline char GridFillMode(const PatternSet& patterns) {
  return patterns.settings.size() > 31 ? patterns.settings[31] : ' ';
}

// Puts the last digit of the attribute written in decimal at character 30.
void SetChartBorder(PatternSet& patterns, int attribute);

// Record 1 into the settings, records 2-21 into the tiles; records the file
// does not hold wholly keep their defaults. A missing file is no error.
// `file_name` is where the file was found (see surface::SettingsFilePlace).
void LoadPatternFile(surface::Surface& s, PatternSet& patterns, std::string_view file_name = kPatternFileName);

// Writes a digit at character 30 (0 for what is no digit), then the 21 records
// to a new file that replaces the old one only once it is complete.
void SavePatternFile(surface::Surface& s, PatternSet& patterns, std::string_view file_name = kPatternFileName);

}  // namespace paint
