// The number text the charts, entry screens and data files show.
#include "paint/graph/graph_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Plain notation lasts while seven digits can hold the value: 1234567 stays whole but 12345678
// rounds to 1.234568E+07, and .0001 stays plain where 0.00001 turns to 1E-05. The zero before the
// point is dropped, and negative zero loses its sign.
TEST(ChartNumberText, SevenSignificantDigitsInSinglePrecision) {
  const struct {
    float value;
    const char* bare;
    // The bare text with a blank in the sign's place unless it starts with a minus.
    const char* signed_text;
  } cases[] = {
      {0, "0", " 0"},
      {-0.0f, "0", " 0"},
      {5, "5", " 5"},
      {-2, "-2", "-2"},
      {2.5f, "2.5", " 2.5"},
      {0.1f, ".1", " .1"},
      {-0.25f, "-.25", "-.25"},
      {0.0001f, ".0001", " .0001"},
      {0.00001f, "1E-05", " 1E-05"},
      {1234567, "1234567", " 1234567"},
      {12345678, "1.234568E+07", " 1.234568E+07"},
      {1.0f / 3, ".3333333", " .3333333"},
      {-1e37f, "-1E+37", "-1E+37"},
      {std::numeric_limits<float>::max(), "3.402823E+38", " 3.402823E+38"},
      {std::numeric_limits<float>::infinity(), "INF", " INF"},
      {-std::numeric_limits<float>::infinity(), "-INF", "-INF"},
      {std::nanf(""), "NAN", " NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paint::GraphNumberText(c.value), c.bare) << c.value;
    EXPECT_EQ(paint::SignedGraphNumberText(c.value), c.signed_text) << c.value;
  }
}

// Digits are rounded away, not cut off: -12345678 needs 13 characters in full, so width 10 leaves
// four digits, -1.235E+07.
TEST(ChartNumberText, FewerDigitsWhereSevenDoNotFitTheWidth) {
  const struct {
    float value;
    // The most characters allowed, sign place included; shorter text is not padded, as 5 in width
    // 9 shows.
    size_t width;
    const char* text;
  } cases[] = {
      {5, 9, " 5"},
      {1234567, 9, " 1234567"},
      {-12345678, 10, "-1.235E+07"},
      {12345678, 10, " 1.235E+07"},
      {1.0f / 3, 6, " .3333"},
      {-1e37f, 6, "-1E+37"},
  };
  for (const auto& c : cases) EXPECT_EQ(paint::SignedGraphNumberText(c.value, c.width), c.text) << c.value;
}

}  // namespace
