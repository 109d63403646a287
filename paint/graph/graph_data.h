// The graph generator's data: one record kept for the whole run, reset each
// time a data source is chosen, so one set of data serves any number of charts.
// The chart settings (frame colour, fill modes) live in the pattern set's
// settings record instead, so they persist between runs.
#pragma once

#include <array>
#include <cmath>
#include <string>

namespace paint {

constexpr int kMaxItems = 20;
constexpr int kMaxGridSide = 20;
constexpr int kMaxEntryGridSide = 8;  // what the keyboard entry and the flat charts handle
constexpr size_t kMaxTitleLength = 60;
constexpr size_t kMaxLabelLength = 12;
constexpr size_t kMaxNameLength = 10;

// Values are kept within this size, so that what the charts derive from them
// (the span Largest - Smallest, the pie total, the scale steps) stays finite
// in single precision.
constexpr float kMaxGraphValue = 1e37f;

// A number read from typed text or a data file as a value the charts can draw.
inline float GraphValue(double number) {
  if (std::isnan(number)) return 0;
  if (number > kMaxGraphValue) return kMaxGraphValue;
  if (number < -kMaxGraphValue) return -kMaxGraphValue;
  return static_cast<float>(number);
}

// The two kinds of data: an item list for the one-axis charts, a value grid
// for the two-axis ones.
enum class GraphKind { Items, Grid };

using GridValues = std::array<std::array<float, kMaxGridSide>, kMaxGridSide>;

struct GraphData {
  std::string title;
  // The item list (one axis).
  int item_count = 0;
  std::array<std::string, kMaxItems> labels;
  std::array<float, kMaxItems> values{};
  float largest = 0;   // never below 0
  float smallest = 0;  // never above 0
  // The value grid (two axes): grid[i][j] is X value i in series j (0-based).
  int x_count = 0;
  int y_count = 0;
  std::array<std::string, kMaxGridSide> x_names;
  std::array<std::string, kMaxGridSide> y_names;
  GridValues grid{};
  // The file name being chosen, typed or used.
  std::string data_file_name;
};

}  // namespace paint
