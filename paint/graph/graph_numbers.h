// The number text of the graph generator: how a chart value is shown on the
// screen, in the charts and in the data files.
#pragma once

#include <cstddef>
#include <string>

namespace paint {

// The single-precision decimal form with at most seven significant digits and
// a minus sign for negative values, no blank: 5 -> "5", -2.5 -> "-2.5",
// 0.25 -> ".25" (no zero before the point), 12345678 -> "1.234568E+07",
// 0.00001 -> "1E-05". Exponent form below 0.0001 and from 10000000 on.
// Infinities and NaN read "INF", "-INF" and "NAN".
std::string GraphNumberText(float value);

// The same preceded by one blank when the value is not negative ("with its
// leading blank"): 5 -> " 5", -2 -> "-2".
std::string SignedGraphNumberText(float value);

// The signed text in at most `width` characters: rounded to fewer significant
// digits where the seven do not fit, so that the exponent is never lost
// (-1.234568E+07 in 10 characters is -1.235E+07). Any value fits in 6.
std::string SignedGraphNumberText(float value, size_t width);

}  // namespace paint
