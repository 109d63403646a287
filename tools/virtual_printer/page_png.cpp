// Sheets of the virtual printer as PNG files.
#include "tools/virtual_printer/page_png.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace lptview {

// Names a sheet's file and writes it as an 8-bit grey PNG. Numbers are padded to three digits, so
// 7 gives "-007.png" and 1000 gives "-1000.png". The image is written under a temporary name and
// then renamed, so a viewer never opens a half-written page.
std::string PageFileName(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d.png", number);
  return prefix + digits;
}

bool WritePagePng(const PageImage& page, const std::string& path) {
  // libpng is given only a row stride, not the buffer's length, so a short buffer would be read
  // past its end.
  if (page.gray.size() != static_cast<size_t>(kPageWidthPixels) * kPageHeightPixels) return false;
  const std::string temp = path + ".part";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kPageWidthPixels;
  image.height = kPageHeightPixels;
  image.format = PNG_FORMAT_GRAY;
  const bool written =
      png_image_write_to_file(&image, temp.c_str(), 0, page.gray.data(), kPageWidthPixels, nullptr) != 0;
  png_image_free(&image);
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace lptview
