// Sheets of the virtual printer as PNG files, at 180 pixels per inch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/virtual_printer/dot_printer.h"

namespace lptview {

constexpr int kPngPixelsPerInch = 180;
constexpr uint8_t kPaper = 255;
constexpr uint8_t kInk = 0;

// A sheet in grey levels (kPaper or kInk), row by row.
struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The sheet at 180 pixels per inch (a Letter sheet is 1530 x 1980): a pixel is
// ink when any cell within it is, so that no dot is lost however fine.
GrayImage PageGray(const PageImage& page);

// PREFIX-001.png for page 1, PREFIX-002.png for page 2, ...
std::string PageFileName(const std::string& prefix, int number);

// Writes the sheet as an 8-bit grey PNG beside `path` and renames it over
// `path`, so that someone watching the file never sees half a page; false
// (and `path` untouched) when it cannot.
bool WritePagePng(const PageImage& page, const std::string& path);

}  // namespace lptview
