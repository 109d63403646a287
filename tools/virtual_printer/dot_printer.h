// A virtual 9-pin or 24-pin dot-matrix printer: it takes a printer byte stream
// (text with CR, LF and FF, and the ESC commands of bit-image printing) and
// puts the dots on sheets of 8.5 x 11 inch paper, imaged at 180 dots per inch.
//
// The print line is 8 inches wide and starts 1/4 inch from the paper's left
// edge; printing starts at the paper's top edge. The paper is continuous: a
// line feed past the bottom starts the next sheet, and a band that crosses the
// bottom goes on at the top of the next sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lptview {

constexpr int kImageDotsPerInch = 180;
constexpr int kPageWidthPixels = 1530;   // 8.5 inch
constexpr int kPageHeightPixels = 1980;  // 11 inch
constexpr int kDefaultMaxPages = 1000;

constexpr uint8_t kPaper = 255;
constexpr uint8_t kInk = 0;

enum class Pins { Nine, TwentyFour };

// One sheet, as grey levels row by row (kPaper or kInk).
struct PageImage {
  int number = 0;  // from 1
  std::vector<uint8_t> gray;
  bool touched = false;  // printed on, or the paper moved over it
  bool changed = false;  // printed on since `changed` was last cleared
};

struct DotPrinter {
  Pins pins = Pins::Nine;
  int max_pages = kDefaultMaxPages;
  // Receives every sheet that leaves the printer (form feed, paper run on, end of stream).
  std::function<void(const PageImage&)> page_out;
  // Receives what was skipped: unknown commands, a stream cut short, the page limit.
  std::function<void(const std::string&)> note;

  // Head position in 1/2160 inch (a unit every density divides), from the
  // left end of the print line and the top of the current sheet.
  int64_t x = 0;
  int64_t y = 0;
  int64_t line_spacing = 360;  // 1/6 inch

  std::string pending;            // the start of a command whose bytes have not all come
  std::vector<PageImage> sheets;  // [0] the current sheet, [1] the next once a band reached it
  int pages_started = 0;
  bool page_limit_reached = false;  // then everything further is ignored
  int notes_given = 0;
};

// Prints the bytes; a command cut off at the end waits for the next bytes.
void FeedPrinter(DotPrinter& printer, std::string_view bytes);

// The stream has ended: an unfinished command is dropped (with a note) and the
// current sheet leaves the printer if anything reached it.
void EndOfStream(DotPrinter& printer);

// The sheet being printed on, or null before anything reached one.
PageImage* CurrentPage(DotPrinter& printer);

}  // namespace lptview
