// A virtual 9-pin or 24-pin dot-matrix printer: it takes a printer byte stream
// (text with CR, LF and FF, and the ESC commands of bit-image printing) and
// puts the dots on sheets of Letter, A4 or Legal paper.
//
// A sheet is a 1-bit bitmap of 720 x 1080 cells per inch, the coarsest grid on
// which every dot of either family lands exactly: head positions of 1/60 to
// 1/360 inch and 9-pin dots 1/72 inch wide across; rows of 1/72, 1/60 and
// 1/180 inch, feeds of 1/216 inch and the text's 1/90-inch rows down. So no dot
// is moved or resized to fit a grid.
//
// Dots as the paper shows them: a 9-pin dot is 1/72 inch square whatever the
// density, its left edge at the head position; in the two modes where the
// head cannot fire a pin in two neighbouring columns (high-speed double
// density, ESC * 2 or ESC Y, and quadruple density, ESC * 3 or ESC Z) a dot
// whose pin fired in the column before is not printed. 24-pin dots are one
// column wide and one row (1/180 inch, 1/60 in the 8-dot modes) high.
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

constexpr int kCellsPerInchAcross = 720;
constexpr int kCellsPerInchDown = 1080;
constexpr int kDefaultMaxPages = 1000;

enum class Pins { Nine, TwentyFour };
enum class Paper { Letter, A4, Legal };

// A paper's true size, and the whole cells of a sheet within it (A4's 210 x
// 297 mm is 5952.76 x 12628.35 cells: its sheet is 5952 x 12628, and its page
// length is that of 12628 cells).
struct PaperSize {
  double width_points = 0;  // 1/72 inch
  double height_points = 0;
  int width_cells = 0;
  int height_cells = 0;
};
PaperSize SizeOf(Paper paper);

// One sheet as a bitmap of cells, row by row, the leftmost cell of each row in
// the most significant bit of its first byte; a set bit is ink.
struct PageImage {
  int number = 0;  // from 1
  int width = 0;   // cells
  int height = 0;
  std::vector<uint8_t> cells;
  bool touched = false;  // printed on, or the paper moved over it
  bool changed = false;  // printed on since `changed` was last cleared
};

// Bytes of one row of cells: (width + 7) / 8.
size_t RowBytes(const PageImage& page);
// Whether cell (x, y) is inked; false outside the sheet.
bool Inked(const PageImage& page, int x, int y);

struct DotPrinter {
  Pins pins = Pins::Nine;
  Paper paper = Paper::Letter;
  int max_pages = kDefaultMaxPages;
  // Receives every sheet that leaves the printer (form feed, paper run on, end of stream).
  std::function<void(const PageImage&)> page_out;
  // Receives, one line each, what was skipped: unknown commands, a stream cut
  // short, dots past the line's end, the page limit.
  std::function<void(const std::string&)> note;

  // Head position in 1/2160 inch (a unit every density divides), from the
  // left end of the print line and the top of the current sheet.
  int64_t x = 0;
  int64_t y = 0;
  int64_t line_spacing = 360;  // 1/6 inch

  std::string pending;            // the start of a command whose bytes have not all come
  std::vector<PageImage> sheets;  // [0] the current sheet, [1] the next once a band reached it
  int pages_started = 0;
  int pages_out = 0;
  bool page_limit_reached = false;  // then everything further is ignored
  int notes_given = 0;
};

// Prints the bytes; a command cut off at the end waits for the next bytes.
void FeedPrinter(DotPrinter& printer, std::string_view bytes);

// The stream has ended: of a bit image cut short the columns that came are
// printed, any other unfinished command is dropped (each with a note), and the
// current sheet leaves the printer if anything reached it. A line feed that
// ended exactly at the bottom of a sheet leaves no blank sheet after it.
void EndOfStream(DotPrinter& printer);

// The sheet being printed on, or null before anything reached one.
PageImage* CurrentPage(DotPrinter& printer);

}  // namespace lptview
