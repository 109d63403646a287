// The dump's band bytes for every printer type and orientation.
#include "media/band_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "surface/surface.h"

namespace {

using media::BandCount;
using media::BandOrigin;
using media::BuildBand;
using media::PrinterPins;
using media::PrintOrientation;

// What one printer type and orientation must produce, written out by hand so the tests don't take
// these numbers from the encoder's own layout table.
struct BandFormat {
  const char* name;
  PrinterPins pins;
  PrintOrientation orientation;
  // ESC "*", the density, then the declared column count, low byte first: 80, 5 is 80 + 5 * 256 =
  // 1360.
  std::string header;
  int margin;  // zero bytes after the header
  int length;
  int repeats;
};

// Each length is 5 + margin + pixel columns * repeats * bytes per column: 5 + 240 + 640 * 2 * 3 =
// 4085 for the first. Entries 0 and 2 are also picked by index further down, so the order matters.
// The casts on 128 and 190 are needed because braces refuse a constant that doesn't fit a signed
// char.
const BandFormat kFormats[] = {
    {"24-pin portrait", PrinterPins::TwentyFour, PrintOrientation::Portrait, {27, 42, 39, 80, 5}, 240, 4085, 2},
    {"24-pin landscape", PrinterPins::TwentyFour, PrintOrientation::Landscape, {27, 42, 39, 124, 5}, 108, 4217, 4},
    {"9-pin portrait",
     PrinterPins::Nine,
     PrintOrientation::Portrait,
     {27, 42, 3, static_cast<char>(128), 7},
     0,
     1925,
     3},
    {"9-pin landscape",
     PrinterPins::Nine,
     PrintOrientation::Landscape,
     {27, 42, 6, static_cast<char>(190), 2},
     18,
     707,
     2},
};

bool IsTwentyFour(const BandFormat& f) { return f.pins == PrinterPins::TwentyFour; }
int BytesPerColumn(const BandFormat& f) { return IsTwentyFour(f) ? 3 : 1; }

// What one pixel column (bit 7 = pixel 0, on the top pins) must print as,
// repeats included: 9-pin one byte with 13 sent as 12, 24-pin the weights below.
std::string ExpectedColumn(const BandFormat& f, unsigned pixels) {
  std::string one;
  if (IsTwentyFour(f)) {
    // Three pins per pixel, 24 pins in three bytes. Pixels 2 and 5 straddle a byte boundary, so
    // their weights fall in two bytes.
    static const int kWeights[8][3] = {{224, 0, 0}, {28, 0, 0},  {3, 128, 0}, {0, 112, 0},
                                       {0, 14, 0},  {0, 1, 192}, {0, 0, 56},  {0, 0, 7}};
    int b[3] = {0, 0, 0};
    for (int k = 0; k < 8; ++k) {
      if (pixels & (0x80u >> k)) {
        // No two pixels share a pin, so adding the weights equals OR-ing them and no byte exceeds
        // 255. Pixels 2 and 5 together (0x24) give 3, 129, 192.
        for (int i = 0; i < 3; ++i) b[i] += kWeights[k][i];
      }
    }
    for (int v : b) one += static_cast<char>(v);
  } else {
    one += static_cast<char>(pixels == 13 ? 12 : pixels);
  }
  std::string all;
  for (int r = 0; r < f.repeats; ++r) all += one;
  return all;
}

// The bytes of pixel column `column` (0 = the first after the margin) of a band.
std::string ColumnOf(const BandFormat& f, const std::string& band, int column) {
  // In 24-pin portrait a column takes 2 * 3 = 6 bytes, so column 1 starts at 5 + 240 + 6 = 251. An
  // empty band makes substr throw, since the start then lies past its end.
  const size_t width = static_cast<size_t>(f.repeats * BytesPerColumn(f));
  return band.substr(5 + static_cast<size_t>(f.margin) + static_cast<size_t>(column) * width, width);
}

class BandEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface::InitSurface(s_);
    surface::SetScreenMode(s_, surface::Mode::Graphics, 0, 0);
  }

  // Sets pixel k (0-7) of pixel column `column` of `band` to attribute `attr`.
  void SetBandPixel(PrintOrientation o, int band, int column, int k, int attr) {
    const int origin = BandOrigin(o, band);
    if (o == PrintOrientation::Portrait) {
      surface::SetPixel(s_, column, origin + k, attr);
    } else {
      // Landscape columns run up the page from row 349, while k runs to the right: band 79, column
      // 341, k 6 is the point (638, 8).
      surface::SetPixel(s_, origin + k, 349 - column, attr);
    }
  }

  std::string Build(const BandFormat& f, int band) {
    std::string out;
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. The
    // caller still gets the string after a failure.
    EXPECT_TRUE(BuildBand(s_, f.pins, f.orientation, band, out)) << f.name << " band " << band;
    return out;
  }

  surface::Surface s_;
};

TEST_F(BandEncoderTest, BandsCoverThePictureBelowTheStatusLine) {
  EXPECT_EQ(BandCount(PrintOrientation::Portrait), 43);
  EXPECT_EQ(BandOrigin(PrintOrientation::Portrait, 0), 6);
  // The last portrait band ends on row 342 + 7 = 349, the bottom of the page.
  EXPECT_EQ(BandOrigin(PrintOrientation::Portrait, 42), 342);
  EXPECT_EQ(BandCount(PrintOrientation::Landscape), 80);
  EXPECT_EQ(BandOrigin(PrintOrientation::Landscape, 0), 0);
  EXPECT_EQ(BandOrigin(PrintOrientation::Landscape, 79), 632);
}

TEST_F(BandEncoderTest, BlankPictureSendsHeaderMarginAndZeroColumnsInEveryBand) {
  for (const BandFormat& f : kFormats) {
    EXPECT_EQ(media::BandLength(f.pins, f.orientation), f.length) << f.name;
    const std::string expected = f.header + std::string(static_cast<size_t>(f.length) - 5, '\0');
    for (int band = 0; band < BandCount(f.orientation); ++band) {
      // Compares the zero bytes too, as both sides are std::string. ASSERT ends the test at the
      // first wrong band instead of repeating the failure for up to 80 of them.
      ASSERT_EQ(Build(f, band), expected) << f.name << " band " << band;
    }
  }
}

// Portrait prints rows 6-349 as they are on the page (rows 0-5 never);
// landscape starts every band at row 349 and ends it at row 8 (row 7 never).
TEST_F(BandEncoderTest, FirstAndLastColumnOfABandComeFromTheRightPixels) {
  // Rows 0-5 are lit so that a portrait band starting too high would show extra dots.
  surface::FillBox(s_, 0, 0, 639, 5, 15);
  surface::FillBox(s_, 0, 7, 639, 7, 9);  // one row of the status line: prints only in portrait
  surface::SetPixel(s_, 0, 6, 1);
  surface::SetPixel(s_, 639, 13, 8);
  for (int band : {0, 79}) {
    SetBandPixel(PrintOrientation::Landscape, band, 0, 0, 4);    // (x0, 349)
    SetBandPixel(PrintOrientation::Landscape, band, 341, 6, 2);  // (x0 + 6, 8)
  }
  for (const BandFormat& f : kFormats) {
    if (f.orientation == PrintOrientation::Portrait) {
      const std::string band = Build(f, 0);
      EXPECT_EQ(ColumnOf(f, band, 0), ExpectedColumn(f, 0xC0)) << f.name;    // rows 6 and 7
      EXPECT_EQ(ColumnOf(f, band, 1), ExpectedColumn(f, 0x40)) << f.name;    // row 7 only
      EXPECT_EQ(ColumnOf(f, band, 639), ExpectedColumn(f, 0x41)) << f.name;  // rows 7 and 13
    } else {
      for (int b : {0, 79}) {
        const std::string band = Build(f, b);
        EXPECT_EQ(ColumnOf(f, band, 0), ExpectedColumn(f, 0x80)) << f.name << " band " << b;
        EXPECT_EQ(ColumnOf(f, band, 341), ExpectedColumn(f, 0x02)) << f.name << " band " << b;
        // Catches an extra column, such as row 7 printed after row 8.
        EXPECT_EQ(band.size(), static_cast<size_t>(f.length));
      }
    }
  }
}

TEST_F(BandEncoderTest, ColumnBytesFollowThePinWeights) {
  const struct {
    const char* name;
    unsigned pixels;  // bit 7 = pixel 0
  } columns[] = {
      {"pixels 4, 5 and 7 (13 on 9 pins)", 0x0D},
      {"all eight", 0xFF},
      {"pixel 0 alone", 0x80},
      {"pixels 2 and 5 (split across bytes)", 0x24},
  };
  for (const BandFormat& f : kFormats) {
    // The framework runs the set-up once per test, not per loop pass, so it is repeated here for
    // each format.
    SetUp();
    for (size_t c = 0; c < std::size(columns); ++c) {
      for (int k = 0; k < 8; ++k) {
        // For 0x0D in portrait, band 3 starts at row 30, so the pixels set are rows 34, 35 and 37
        // of column 10.
        if (columns[c].pixels & (0x80u >> k)) SetBandPixel(f.orientation, 3, static_cast<int>(10 + c), k, 7);
      }
    }
    const std::string band = Build(f, 3);
    for (size_t c = 0; c < std::size(columns); ++c) {
      EXPECT_EQ(ColumnOf(f, band, static_cast<int>(10 + c)), ExpectedColumn(f, columns[c].pixels))
          << f.name << ", " << columns[c].name;
    }
  }
  // The cases the printers depend on, spelt out.
  EXPECT_EQ(ExpectedColumn(kFormats[2], 0x0D), std::string(3, '\x0c'));
  // Checks the helper itself against literals: all eight weights add up to 255 in each of the
  // three bytes, sent twice.
  EXPECT_EQ(ExpectedColumn(kFormats[0], 0xFF), std::string(6, '\xff'));
}

// The printer channel follows every 13 with a 10, so no band may hold a 13.
TEST_F(BandEncoderTest, NoBandOfARandomPictureHoldsAThirteen) {
  // The fixed seed gives the same picture on every run. About 35% of the pixels are lit, so the
  // pattern 0x0D turns up in roughly one column in 200, often enough to exercise the 9-pin
  // replacement.
  std::mt19937 random(1234);
  for (auto& p : s_.pages[0]) p = static_cast<uint8_t>(random() % 16 < 6 ? random() % 16 : 0);
  for (const BandFormat& f : kFormats) {
    for (int band = 0; band < BandCount(f.orientation); ++band) {
      // On 24 pins a 13 can't arise from the dots: it would need neighbouring bits to differ where
      // one pixel sets them together.
      ASSERT_EQ(Build(f, band).find('\r'), std::string::npos) << f.name << " band " << band;
    }
  }
}

TEST_F(BandEncoderTest, HookIsAskedAfterEveryColumnAndCanStopTheBand) {
  for (const BandFormat& f : kFormats) {
    const int columns = f.orientation == PrintOrientation::Portrait ? 640 : 342;
    int calls = 0;
    int stop_at = 0;  // 0: never
    // Counts first, then compares, so the count is at least 1 and a stop_at of 0 never matches.
    // Both variables are captured by reference, which lets one hook serve all three builds.
    auto hook = [&] { return ++calls == stop_at; };

    std::string out = "left over";
    EXPECT_TRUE(BuildBand(s_, f.pins, f.orientation, 5, out, media::ColumnHookFor(hook))) << f.name;
    EXPECT_EQ(calls, columns) << f.name;
    EXPECT_EQ(out.size(), static_cast<size_t>(f.length)) << f.name;

    calls = 0;
    stop_at = 100;
    EXPECT_FALSE(BuildBand(s_, f.pins, f.orientation, 5, out, media::ColumnHookFor(hook))) << f.name;
    // Exactly 100 calls show that the band is abandoned at once, with no further column asked
    // about.
    EXPECT_EQ(calls, 100) << f.name;
    EXPECT_TRUE(out.empty()) << f.name;

    calls = 0;
    stop_at = 1;  // Esc at the very first column
    EXPECT_FALSE(BuildBand(s_, f.pins, f.orientation, 0, out, media::ColumnHookFor(hook))) << f.name;
    EXPECT_TRUE(out.empty()) << f.name;
  }
}

TEST_F(BandEncoderTest, BandOutsideTheRangeBuildsNothing) {
  for (const BandFormat& f : kFormats) {
    // The old content must go even when the band number is refused, so the string starts out
    // non-empty.
    std::string out = "x";
    EXPECT_FALSE(BuildBand(s_, f.pins, f.orientation, -1, out)) << f.name;
    EXPECT_FALSE(BuildBand(s_, f.pins, f.orientation, BandCount(f.orientation), out)) << f.name;
    EXPECT_TRUE(out.empty()) << f.name;
  }
}

}  // namespace
