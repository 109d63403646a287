// What the virtual printer's tests share: printing a stream in the process,
// the dumps the programs send, and where the ink of a sheet lies.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "media/band_encoder.h"
#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/page_png.h"

namespace surface {
struct Surface;
}

namespace printer_testing {

// The inked cells of a sheet, or pixels of a PNG page: their bounding box and count.
struct InkBox {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;  // inclusive
  long count = 0;
  long Area() const { return x2 < x1 ? 0 : static_cast<long>(x2 - x1 + 1) * (y2 - y1 + 1); }
};
InkBox InkOf(const lptview::PageImage& page);
InkBox InkOf(const lptview::GrayImage& gray);

struct Printout {
  std::vector<lptview::PageImage> pages;
  std::vector<std::string> notes;
  bool page_limit_reached = false;
};

// Prints the stream in chunks of `chunk` bytes, as it would arrive from a growing file.
Printout Print(const std::string& stream, lptview::Pins pins, lptview::Paper paper = lptview::Paper::Letter,
               int max_pages = lptview::kDefaultMaxPages, size_t chunk = 4096);

// A whole dump of the page as the paint program sends it: the probe line,
// set-up, every band, reset.
std::string DumpStream(const surface::Surface& s, media::PrinterPins pins, media::PrintOrientation orientation);

struct ToolRun {
  int status = -1;  // -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `command` with the shell in `dir` (standard input empty), keeping what
// it writes in <dir>/out.txt and <dir>/err.txt.
ToolRun RunIn(const std::string& dir, const std::string& command);

// `text` in single quotes for the shell.
std::string Quoted(const std::string& text);

}  // namespace printer_testing
