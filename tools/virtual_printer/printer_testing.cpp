// What the virtual printer's tests share.
#include "tools/virtual_printer/printer_testing.h"

#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "surface/testing/program_run.h"

namespace printer_testing {

namespace {

void Add(InkBox& box, int x, int y) {
  box.x1 = std::min(box.x1, x);
  box.y1 = std::min(box.y1, y);
  box.x2 = std::max(box.x2, x);
  box.y2 = std::max(box.y2, y);
  ++box.count;
}

}  // namespace

InkBox InkOf(const lptview::PageImage& page) {
  InkBox box;
  const size_t row_bytes = lptview::RowBytes(page);
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* row = page.cells.data() + static_cast<size_t>(y) * row_bytes;
    const uint8_t* first = std::find_if(row, row + row_bytes, [](uint8_t b) { return b != 0; });
    if (first == row + row_bytes) continue;  // a sheet is mostly paper
    const uint8_t* last = row + row_bytes - 1;
    while (*last == 0) --last;
    box.x1 = std::min(box.x1, static_cast<int>(first - row) * 8 + std::countl_zero(*first));
    box.x2 = std::max(box.x2, static_cast<int>(last - row) * 8 + 7 - std::countr_zero(*last));
    box.y1 = std::min(box.y1, y);
    box.y2 = y;
    for (const uint8_t* b = first; b <= last; ++b) box.count += std::popcount(*b);
  }
  return box;
}

InkBox InkOf(const lptview::GrayImage& gray) {
  InkBox box;
  for (int y = 0; y < gray.height; ++y) {
    const uint8_t* row = gray.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(gray.width);
    for (int x = 0; x < gray.width; ++x) {
      if (row[x] == lptview::kInk) Add(box, x, y);
    }
  }
  return box;
}

Printout Print(const std::string& stream, lptview::Pins pins, lptview::Paper paper, int max_pages, size_t chunk) {
  Printout out;
  lptview::DotPrinter printer;
  printer.pins = pins;
  printer.paper = paper;
  printer.max_pages = max_pages;
  printer.page_out = [&](const lptview::PageImage& page) { out.pages.push_back(page); };
  printer.note = [&](const std::string& text) { out.notes.push_back(text); };
  for (size_t at = 0; at < stream.size(); at += chunk) lptview::FeedPrinter(printer, stream.substr(at, chunk));
  lptview::EndOfStream(printer);
  out.page_limit_reached = printer.page_limit_reached;
  return out;
}

std::string DumpStream(const surface::Surface& s, media::PrinterPins pins, media::PrintOrientation orientation) {
  std::string stream = "\r\n" + std::string(media::kDumpSetUp);
  std::string band;
  for (int k = 0; k < media::BandCount(orientation); ++k) {
    media::BuildBand(s, pins, orientation, k, band);
    stream += band + "\r\n";
  }
  return stream + std::string(media::kDumpReset);
}

ToolRun RunIn(const std::string& dir, const std::string& command) {
  const std::string line = "cd " + Quoted(dir) + " && { " + command + "; } </dev/null >out.txt 2>err.txt";
  const int status = std::system(line.c_str());
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testing_support::ReadWholeFile(dir + "/out.txt");
  run.err = testing_support::ReadWholeFile(dir + "/err.txt");
  return run;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace printer_testing
