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
  EXPECT_EQ(Utf8ToCp437("x\xE2"
                        "A"),
            "x?A");
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F!"), "?!");
  EXPECT_EQ(Utf8ToCp437("ok\xC3"), "ok?");
  EXPECT_EQ(Utf8ToCp437("\x80\xC3\xA9"), "?\x82");
}

// The escape mark, written apart so that no hexadecimal digit after it joins its \x escape.
const std::string M(1, kNameEscape);

// Every name on disk comes back exactly from the form the programs are given,
// and that form shows what CP437 can show as itself.
TEST(Cp437Names, DiskNamesRoundTripThroughTheirListedForm) {
  struct Case {
    const char* what;
    std::string disk;    // UTF-8, or any bytes, as the system holds it
    std::string listed;  // CP437, as the programs see it
  };
  const Case cases[] = {
      {"ASCII stays as it is", "Notes-1 (old).TXT", "Notes-1 (old).TXT"},
      {"accented letters", "résumé.txt", "r\x82sum\x82.txt"},
      {"box drawing and Greek", "╔π═.txt", "\xC9\xE3\xCD.txt"},
      {"graphic forms of the control codes", "☺♫.txt", "\x01\x0E.txt"},
      {"a character CP437 lacks", "caf€.txt", "caf" + M + "20AC;.txt"},
      {"one beyond the first plane", "a😀", "a" + M + "1F600;"},
      {"a character CP437 only draws like another", "β", M + "3B2;"},
      {"bytes that are not UTF-8", "\xE9t\xE9.txt", M + "DCE9;t" + M + "DCE9;.txt"},
      {"an overlong form", "\xC0\xAF", M + "DCC0;" + M + "DCAF;"},
      {"a surrogate written as UTF-8", "\xED\xA0\x80", M + "DCED;" + M + "DCA0;" + M + "DC80;"},
      {"a sequence cut short", "ok\xE2\x82", "ok" + M + "DCE2;" + M + "DC82;"},
      {"a real control character", "a\x01z", "a" + M + "1;z"},
      {"the escape mark alone", "⌂.txt", M + ".txt"},
      {"the escape mark before text that is no escape", "⌂41;⌂x;", M + "41;" + M + "x;"},
      {"the escape mark before what would read as one", "⌂20AC;", M + "2302;20AC;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8NameToCp437(c.disk), c.listed);
    EXPECT_EQ(Cp437NameToUtf8(c.listed), c.disk);
  }
}

TEST(Cp437Names, TypedNamesLeaveAsUtf8AndEscapesAreReadWithCare) {
  struct Case {
    const char* what;
    std::string typed;
    std::string disk;
  };
  const Case cases[] = {
      {"hexadecimal in either case", "caf" + M + "20ac;", "caf€"},
      {"an escape needs its semicolon", M + "20AC", "⌂20AC"},
      {"at most six digits", M + "0000020AC;", "⌂0000020AC;"},
      {"no printable ASCII, so no path separator", "a" + M + "2F;b", "a⌂2F;b"},
      {"no NUL", M + "0;", "⌂0;"},
      {"nothing past the last code point", M + "110000;", "⌂110000;"},
      {"no surrogate but the byte escapes", M + "D800;", "⌂D800;"},
      {"the mark at the very end", "x" + M, "x⌂"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cp437NameToUtf8(c.typed), c.disk);
  }
}

TEST(Cp437Names, CommandLinesKeepTheirControlsAndSendTheRestAsUtf8) {
  EXPECT_EQ(Cp437LineToUtf8("echo 'h\x82llo'\t| cat " + M + "20AC;"), "echo 'héllo'\t| cat " + M + "20AC;");
  EXPECT_EQ(Cp437LineToUtf8("\xC9\xCD\xBB \xE1"), "╔═╗ ß");
  EXPECT_EQ(Utf8ToCp437(Cp437LineToUtf8(std::string("\x80\xFF", 2))), std::string("\x80\xFF", 2));
}

// ---------------------------------------------------------------- texts

// Every code comes back from its UTF-8, with its control codes as pictures
// or as themselves.
TEST(Cp437Texts, EveryCodeComesBackFromItsUtf8) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  for (const PicturedCodes& pictured : {PicturedCodes(), PicturedCodes().set()}) {
    const std::string utf8 = Cp437TextToUtf8(all, pictured);
    Utf8TextMisses misses;
    EXPECT_EQ(Utf8TextToCp437(utf8, pictured, misses), all);
    EXPECT_EQ(misses.count, 0u);
  }
  EXPECT_EQ(Cp437TextToUtf8("\t\x01\x1A", PicturedCodes().set(1)), "\t☺\x1A");
}

TEST(Cp437Texts, WhatCodePage437CannotHoldIsLeftOutAndCounted) {
  struct Case {
    const char* what;
    std::string utf8;
    PicturedCodes pictured;
    std::string want;
    size_t count, first;
  };
  const Case cases[] = {
      {"emoji, euro sign and a beta only drawn as sharp s", "a😀b€cβd", {}, "abcd", 3, 1},
      {"the picture of a code that is not pictured", "x☺y", PicturedCodes().set(2), "xy", 1, 1},
      {"the picture of one that is", "x☺y", PicturedCodes().set(1), "x\x01y", 0, 0},
      {"a byte that is not UTF-8 and a sequence cut short", "\xFFok\xC3", {}, "ok", 2, 0},
      {"an overlong slash and a surrogate, a miss a byte", "/\xC0\xAF\xED\xA0\x80", {}, "/", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8TextMisses misses;
    EXPECT_EQ(Utf8TextToCp437(c.utf8, c.pictured, misses), c.want);
    EXPECT_EQ(misses.count, c.count);
    EXPECT_EQ(misses.first, c.first);
  }
}

TEST(Cp437Texts, Utf8IsToldFromOtherBytesAndACutEndIsFound) {
  EXPECT_TRUE(IsUtf8Text("café ┌─┐"));
  EXPECT_TRUE(IsUtf8Text(""));
  EXPECT_FALSE(IsUtf8Text("caf\xE9"));
  EXPECT_FALSE(IsUtf8Text("caf\xC3"));
  const std::pair<std::string, size_t> tails[] = {{"é", 0}, {"a\xC3", 1}, {"a\xE2\x94", 2}, {"\xF0\x9F\x98", 3},
                                                  {"😀", 0}, {"a\x80", 0}, {"", 0}};
  for (const auto& [text, cut] : tails) EXPECT_EQ(CutUtf8Tail(text), cut) << text;
}

}  // namespace
}  // namespace surface
