// Images of any colours to and from the 16 EGA colours, the one way both the
// picture converter and the programs' clipboard take them, so that a picture
// comes out of each the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "surface/surface.h"

namespace media {

// The attribute whose colour is nearest (Euclidean in RGB); ties go to the lower attribute.
uint8_t NearestAttribute(const uint8_t* rgb);

// How many image rows one picture row spans: num / den.
struct RowRatio {
  int64_t num = 0;
  int64_t den = 0;
};

// `image` as `width` x `height` attributes, row by row: each pixel takes the
// image pixel under its centre (nearest neighbour, so at the image's own size
// every pixel is its own) and that pixel's nearest colour. Rows go by `rows`
// when given (rows past the image's last take its last), else by the image's
// height over `height`. Empty when a size is not positive or the image holds
// no pixels.
std::vector<uint8_t> MapToEgaColours(const surface::RgbImage& image, int width, int height, RowRatio rows = {});

// `attributes` (width x height, row by row) in the 16 colours, with
// attribute 0 shown in `background`'s colour as the display shows it.
surface::RgbImage EgaColoursToRgb(int width, int height, std::span<const uint8_t> attributes, int background = 0);

}  // namespace media
