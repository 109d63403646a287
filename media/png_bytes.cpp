#include "media/png_bytes.h"

#include <png.h>

namespace media {

bool DecodePng(std::span<const uint8_t> bytes, int64_t max_pixels, RgbImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = std::string("not a readable PNG image (") + png.message + ")";
    return false;
  }
  // The size is checked before the pixels are allocated: a small file may claim a huge image.
  if (static_cast<int64_t>(png.width) * png.height > max_pixels) {
    error = "the image is " + std::to_string(png.width) + " x " + std::to_string(png.height) + ", too large to read";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, rgb.data(), 0, nullptr)) {
    error = std::string("damaged PNG image (") + png.message + ")";
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb = std::move(rgb);
  return true;
}

bool EncodeIndexedPng(int width, int height, std::span<const uint8_t> indices, std::span<const uint8_t> palette,
                      std::vector<uint8_t>& out, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (png_image_write_get_memory_size(png, size, 0, indices.data(), 0, palette.data())) {
    out.resize(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, indices.data(), 0, palette.data())) {
      out.resize(size);
      return true;
    }
  }
  error = std::string("cannot make the PNG image (") + png.message + ")";
  png_image_free(&png);
  return false;
}

}  // namespace media
