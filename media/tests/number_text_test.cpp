// The signed number form both programs show.
#include "media/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SignedNumberText, BlankOrMinusThenDigitsThenABlank) {
  const struct {
    long value;
    const char* text;
  } cases[] = {{0, " 0 "}, {5, " 5 "}, {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) EXPECT_EQ(media::SignedNumberText(c.value), c.text) << c.value;
}

}  // namespace
