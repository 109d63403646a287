#include "paint/graph/graph_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace paint {

namespace {

constexpr int kSignificantDigits = 7;

// %G with `digits` significant digits: fixed form for exponents from -4 to
// digits - 1, else the exponent form; trailing zeros dropped.
std::string NumberText(float value, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also -0
  char buffer[32];
  // Within what a float can show, so that the text always fits the buffer.
  const int shown = std::clamp(digits, 1, 9);
  std::snprintf(buffer, sizeof buffer, "%.*G", shown, static_cast<double>(value));
  std::string text = buffer;
  // The zero before the point is not shown, as the entry screens' fields are narrow.
  const size_t zero = text[0] == '-' ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text;
}

std::string WithSignBlank(std::string text) { return text[0] == '-' ? text : " " + text; }

}  // namespace

std::string GraphNumberText(float value) { return NumberText(value, kSignificantDigits); }

std::string SignedGraphNumberText(float value) { return WithSignBlank(GraphNumberText(value)); }

std::string SignedGraphNumberText(float value, size_t width) {
  std::string text;
  for (int digits = kSignificantDigits; digits >= 1; --digits) {
    text = WithSignBlank(NumberText(value, digits));
    if (text.size() <= width) return text;
  }
  return text.substr(0, width);
}

}  // namespace paint
