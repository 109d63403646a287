#include "surface/png/png_bytes.h"

#include <png.h>

#include <map>

namespace surface {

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

bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() < pixels * 3) {
    error = "cannot make the PNG image (no pixels)";
    return false;
  }
  std::map<uint32_t, uint8_t> index_of;
  std::vector<uint8_t> palette, indices(pixels);
  for (size_t i = 0; i < pixels && index_of.size() <= 256; ++i) {
    const uint8_t* p = image.rgb.data() + i * 3;
    const uint32_t c = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    const auto [at, added] = index_of.try_emplace(c, static_cast<uint8_t>(index_of.size()));
    if (added) palette.insert(palette.end(), p, p + 3);
    indices[i] = at->second;
  }
  if (index_of.size() <= 256) return EncodeIndexedPng(image.width, image.height, indices, palette, out, error);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr)) {
    out.resize(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
      out.resize(size);
      return true;
    }
  }
  error = std::string("cannot make the PNG image (") + png.message + ")";
  png_image_free(&png);
  return false;
}

}  // namespace surface
