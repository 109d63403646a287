// Sheets of the virtual printer as PNG files.
#pragma once

#include <string>

#include "tools/virtual_printer/dot_printer.h"

namespace lptview {

// PREFIX-001.png for page 1, PREFIX-002.png for page 2, ...
std::string PageFileName(const std::string& prefix, int number);

// Writes the sheet as an 8-bit grey PNG beside `path` and renames it over
// `path`, so that someone watching the file never sees half a page.
bool WritePagePng(const PageImage& page, const std::string& path);

}  // namespace lptview
