// Sheets of the virtual printer as PNG files.
#include "tools/virtual_printer/page_png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "tools/virtual_printer/replacement_file.h"

namespace lptview {

namespace {

// One pixel is 4 cells across (half a byte of a row of cells) and 6 down.
constexpr int kCellsAcross = kCellsPerInchAcross / kPngPixelsPerInch;
constexpr int kCellsDown = kCellsPerInchDown / kPngPixelsPerInch;
static_assert(kCellsAcross == 4, "a pixel is one half of a byte of cells");

}  // namespace

GrayImage PageGray(const PageImage& page) {
  GrayImage gray;
  gray.width = (page.width + kCellsAcross - 1) / kCellsAcross;
  gray.height = (page.height + kCellsDown - 1) / kCellsDown;
  gray.pixels.assign(static_cast<size_t>(gray.width) * static_cast<size_t>(gray.height), kPaper);
  const size_t row_bytes = RowBytes(page);
  std::vector<uint8_t> merged(row_bytes);
  for (int y = 0; y < gray.height; ++y) {
    std::fill(merged.begin(), merged.end(), 0);
    for (int r = y * kCellsDown; r < std::min((y + 1) * kCellsDown, page.height); ++r) {
      const uint8_t* row = page.cells.data() + static_cast<size_t>(r) * row_bytes;
      for (size_t i = 0; i < row_bytes; ++i) merged[i] |= row[i];
    }
    uint8_t* out = gray.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(gray.width);
    for (int x = 0; x < gray.width; ++x) {
      const uint8_t nibble =
          x % 2 == 0 ? merged[static_cast<size_t>(x / 2)] >> 4 : merged[static_cast<size_t>(x / 2)] & 15;
      if (nibble) out[x] = kInk;
    }
  }
  return gray;
}

// Names a sheet's file and writes it as an 8-bit grey PNG. Numbers are padded to three digits, so
// 7 gives "-007.png" and 1000 gives "-1000.png". The image is written under a temporary name and
// then renamed, so a viewer never opens a half-written page.
std::string PageFileName(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d.png", number);
  return prefix + digits;
}

bool WritePagePng(const PageImage& page, const std::string& path) {
  if (page.cells.size() != RowBytes(page) * static_cast<size_t>(page.height)) return false;
  const GrayImage gray = PageGray(page);
  ReplacementFile file;
  if (!OpenReplacement(file, path)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(gray.width);
  image.height = static_cast<png_uint_32>(gray.height);
  image.format = PNG_FORMAT_GRAY;
  const bool written = png_image_write_to_stdio(&image, file.stream, 0, gray.pixels.data(), gray.width, nullptr) != 0;
  png_image_free(&image);
  return CommitReplacement(file, written);
}

}  // namespace lptview
