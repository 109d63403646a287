#include "paint/graph/graph_numbers.h"

#include <cmath>
#include <cstdio>

namespace paint {

std::string GraphNumberText(float value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also -0
  // %G with seven digits: fixed form for exponents -4 to 6, else the exponent
  // form, trailing zeros dropped.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text = buffer;
  // The zero before the point is not shown, as the entry screens' fields are narrow.
  const size_t zero = text[0] == '-' ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text;
}

std::string SignedGraphNumberText(float value) {
  const std::string text = GraphNumberText(value);
  return text[0] == '-' ? text : " " + text;
}

}  // namespace paint
