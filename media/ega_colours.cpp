#include "media/ega_colours.h"

#include <algorithm>

#include "surface/text.h"

namespace media {

uint8_t NearestAttribute(const uint8_t* rgb) {
  int best = 0;
  long best_distance = -1;
  for (int a = 0; a < 16; ++a) {
    const uint32_t c = surface::kPalette[a];
    const long dr = rgb[0] - static_cast<long>((c >> 16) & 0xFF);
    const long dg = rgb[1] - static_cast<long>((c >> 8) & 0xFF);
    const long db = rgb[2] - static_cast<long>(c & 0xFF);
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = a;
      best_distance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

std::vector<uint8_t> MapToEgaColours(const surface::RgbImage& image, int width, int height, RowRatio rows) {
  if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3)
    return {};
  if (rows.num <= 0 || rows.den <= 0) rows = {image.height, height};
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int64_t sy = std::min<int64_t>(image.height - 1, (int64_t{2} * y + 1) * rows.num / (2 * rows.den));
    for (int x = 0; x < width; ++x) {
      const int64_t sx = (int64_t{2} * x + 1) * image.width / (int64_t{2} * width);
      const uint8_t* rgb = image.rgb.data() + (sy * image.width + sx) * 3;
      out[static_cast<size_t>(y) * width + x] = NearestAttribute(rgb);
    }
  }
  return out;
}

surface::RgbImage EgaColoursToRgb(int width, int height, std::span<const uint8_t> attributes, int background) {
  surface::RgbImage image{width, height, {}};
  image.rgb.reserve(attributes.size() * 3);
  for (const uint8_t a : attributes) {
    const uint32_t c = surface::kPalette[(a == 0 ? background : a) & 15];
    image.rgb.insert(image.rgb.end(),
                     {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  return image;
}

}  // namespace media
