#include "surface/cp437.h"

#include <gtest/gtest.h>

namespace surface {
namespace {

TEST(Cp437, RoundTripsEveryCodeExceptNul) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

TEST(Cp437, Utf8OfControlCodesUsesGraphicForms) {
  EXPECT_EQ(Cp437ToUtf8(std::string("\x18\x19\x1a\x1b\x7f", 5)), "↑↓→←⌂");
  EXPECT_EQ(Cp437ToUtf8(std::string("\xc9\xcd\xbb", 3)), "╔═╗");
  std::string text = "é£";
  size_t pos = 0;
  EXPECT_EQ(UnicodeToCp437(DecodeUtf8(text, pos)), 130);
  EXPECT_EQ(UnicodeToCp437(DecodeUtf8(text, pos)), 156);
  EXPECT_EQ(pos, text.size());
}

// A broken sequence is one unknown character and never swallows the characters after it.
TEST(Cp437, BrokenUtf8LosesNothingAfterIt) {
  EXPECT_EQ(Utf8ToCp437("x\xE2" "A"), "x?A");
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F!"), "?!");
  EXPECT_EQ(Utf8ToCp437("ok\xC3"), "ok?");
  EXPECT_EQ(Utf8ToCp437("\x80\xC3\xA9"), "?\x82");
}

}  // namespace
}  // namespace surface
