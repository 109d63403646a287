// Images to and from the 16 colours: what the converter and the clipboard share.
#include "media/ega_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "surface/text.h"

namespace {

std::vector<uint8_t> Rgb(uint32_t c) {
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

TEST(EgaColours, EachPixelTakesTheNearestColourTiesToTheLowerAttribute) {
  const struct {
    std::vector<uint8_t> rgb;
    uint8_t want;
  } cases[] = {
      {Rgb(surface::kPalette[9]), 9},
      {{250, 250, 80}, 14},  // near yellow
      {{10, 0, 5}, 0},
      // Just nearer black than dark grey (0x55 on every channel).
      {{0x2A, 0x2A, 0x2A}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(media::NearestAttribute(c.rgb.data()), c.want);
}

TEST(EgaColours, AnImageMapsPixelForPixelAtItsSizeAndByCentresWhenResized) {
  // A 2 x 1 image of red and white.
  surface::RgbImage image{2, 1, Rgb(surface::kPalette[4])};
  const std::vector<uint8_t> white = Rgb(surface::kPalette[15]);
  image.rgb.insert(image.rgb.end(), white.begin(), white.end());
  EXPECT_EQ(media::MapToEgaColours(image, 2, 1), (std::vector<uint8_t>{4, 15}));
  EXPECT_EQ(media::MapToEgaColours(image, 4, 2), (std::vector<uint8_t>{4, 4, 15, 15, 4, 4, 15, 15}));
  EXPECT_TRUE(media::MapToEgaColours(image, 0, 1).empty());
  EXPECT_TRUE(media::MapToEgaColours(surface::RgbImage{}, 2, 1).empty());
}

TEST(EgaColours, AttributesGoOutAsTheirColoursAndComeBack) {
  const std::vector<uint8_t> attributes = {0, 1, 2, 3, 12, 13, 14, 15};
  const surface::RgbImage image = media::EgaColoursToRgb(4, 2, attributes);
  ASSERT_EQ(image.rgb.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(image.rgb.begin() + 12, image.rgb.begin() + 15), Rgb(surface::kPalette[12]));
  EXPECT_EQ(media::MapToEgaColours(image, 4, 2), attributes);
  // Attribute 0 shows in the background colour.
  EXPECT_EQ(media::MapToEgaColours(media::EgaColoursToRgb(4, 2, attributes, 9), 4, 2)[0], 9);
}

}  // namespace
