// The virtual printer puts dumps, text and damaged streams on paper as a
// dot-matrix printer would.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "media/band_encoder.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"
#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/page_png.h"
#include "tools/virtual_printer/printer_testing.h"

namespace {

using lptview::PageImage;
using lptview::Paper;
using lptview::Pins;
using media::PrinterPins;
using media::PrintOrientation;
using printer_testing::DumpStream;
using printer_testing::InkBox;
using printer_testing::InkOf;
using printer_testing::Print;
using printer_testing::Printout;

// Cells of the sheet: 720 per inch across, 1080 down.
constexpr int kLineStart = 180;  // the print line starts 1/4 inch in
constexpr int kProbeLine = 180;  // the probe line moves the paper 1/6 inch first

// How each dump puts picture pixels on paper, in cells.
struct DumpGeometry {
  const char* name;
  PrinterPins pins;
  PrintOrientation orientation;
  int column;  // one print-head column across
  int margin_columns;
  int repeats;            // columns per pixel
  int row;                // one pixel down (8 of them make a line of ESC A 8)
  int dot;                // a dot across: 1/72 inch on 9 pins, a column on 24
  bool neighbours_apart;  // every second of neighbouring columns is left out
};

const DumpGeometry kDumps[] = {
    {"24-pin portrait", PrinterPins::TwentyFour, PrintOrientation::Portrait, 4, 80, 2, 18, 4, false},
    {"24-pin landscape", PrinterPins::TwentyFour, PrintOrientation::Landscape, 4, 36, 4, 18, 4, false},
    {"9-pin portrait", PrinterPins::Nine, PrintOrientation::Portrait, 3, 0, 3, 15, 10, true},
    {"9-pin landscape", PrinterPins::Nine, PrintOrientation::Landscape, 8, 18, 2, 15, 10, false},
};

Pins PinsOf(const DumpGeometry& d) { return d.pins == PrinterPins::TwentyFour ? Pins::TwentyFour : Pins::Nine; }

// The ink box a picture area prints as: `across` and `down` are the pixel
// column and pixel row ranges [first, end) the area covers on paper. Its right
// edge is that of the last column's dot: 9-pin dots reach past their column,
// and in quadruple density the last of an even number of columns is left out.
void ExpectInkAt(const InkBox& ink, const DumpGeometry& d, int across_first, int across_end, int down_first,
                 int down_end) {
  const int first_column = d.margin_columns + across_first * d.repeats;
  const int columns = (across_end - across_first) * d.repeats;
  const int last_column = first_column + (d.neighbours_apart ? 2 * ((columns - 1) / 2) : columns - 1);
  EXPECT_EQ(ink.x1, kLineStart + first_column * d.column) << d.name;
  EXPECT_EQ(ink.x2 + 1, kLineStart + last_column * d.column + d.dot) << d.name;
  EXPECT_EQ(ink.y1, kProbeLine + down_first * d.row) << d.name;
  EXPECT_EQ(ink.y2 + 1, kProbeLine + down_end * d.row) << d.name;
  EXPECT_EQ(ink.count, ink.Area()) << d.name << ": the area prints solid, without gaps between dots or bands";
}

class VirtualPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface::InitSurface(s_);
    surface::SetScreenMode(s_, surface::Mode::Graphics, 0, 0);
  }
  surface::Surface s_;
};

// Portrait keeps the picture upright; landscape turns it a quarter clockwise:
// the picture's left edge along the top of the paper, its bottom on the left.
TEST_F(VirtualPrinterTest, DumpedRectangleLandsAtItsSizeAndPlace) {
  surface::FillBox(s_, 100, 50, 299, 149, 14);
  for (const DumpGeometry& d : kDumps) {
    const Printout out = Print(DumpStream(s_, d.pins, d.orientation), PinsOf(d));
    ASSERT_EQ(out.pages.size(), 1u) << d.name;
    EXPECT_TRUE(out.notes.empty()) << d.name << ": " << out.notes.at(0);
    const InkBox ink = InkOf(out.pages[0]);
    if (d.orientation == PrintOrientation::Portrait) {
      ExpectInkAt(ink, d, 100, 300, 50 - 6, 150 - 6);  // x across; rows from 6 down
    } else {
      ExpectInkAt(ink, d, 349 - 149, 349 - 49, 100, 300);  // rows from 349 across; x down
    }
  }
}

// A picture printing everywhere: every band abuts the last, and the longest
// dump (24-pin landscape, 10.8 inches) still fits one sheet.
TEST_F(VirtualPrinterTest, WholePictureDumpIsOneSolidAreaOnOnePage) {
  surface::FillBox(s_, 0, 0, 639, 349, 1);
  for (const DumpGeometry& d : kDumps) {
    const Printout out = Print(DumpStream(s_, d.pins, d.orientation), PinsOf(d));
    ASSERT_EQ(out.pages.size(), 1u) << d.name;
    const InkBox ink = InkOf(out.pages[0]);
    if (d.orientation == PrintOrientation::Portrait) {
      ExpectInkAt(ink, d, 0, 640, 0, 43 * 8);
    } else {
      ExpectInkAt(ink, d, 0, 342, 0, 80 * 8);
    }
  }
}

// One dot of the top pin in 240 per inch: 1/72 inch square on a 9-pin printer,
// one column by 1/60 inch on a 24-pin one, whose 1/240-inch dot is finer than a
// PNG pixel and still shows there.
TEST(VirtualPrinter, ALoneDotHasThePrintersDotSize) {
  const struct {
    Pins pins;
    int width, height;  // cells
  } cases[] = {{Pins::Nine, 10, 15}, {Pins::TwentyFour, 3, 18}};
  for (const auto& c : cases) {
    const Printout out = Print(std::string("\x1b*\x03\x01\x00\x80", 6), c.pins);
    ASSERT_EQ(out.pages.size(), 1u);
    const InkBox ink = InkOf(out.pages[0]);
    EXPECT_EQ(ink.x1, kLineStart);
    EXPECT_EQ(ink.y1, 0);
    EXPECT_EQ(ink.x2 + 1 - ink.x1, c.width);
    EXPECT_EQ(ink.y2 + 1 - ink.y1, c.height);
    EXPECT_EQ(ink.count, ink.Area());
    const InkBox png = InkOf(lptview::PageGray(out.pages[0]));
    EXPECT_EQ(png.x1, 45);
    EXPECT_EQ(png.y1, 0);
  }
}

// The 9-pin modes that cannot fire a pin in neighbouring columns leave out the
// second of two neighbours (a column whose pin did not fire lets the next one
// fire); the other modes print every dot. The pattern: columns in pairs, and
// a run of five, all of the top pin.
TEST(VirtualPrinter, QuadrupleDensityLeavesOutTheSecondOfNeighbouringDots) {
  const std::string columns = {'\x80', '\x80', 0, '\x80', '\x80', 0, '\x80', '\x80', '\x80', '\x80', '\x80'};
  const auto band = [&](char command, int mode) {
    std::string b = command == '*' ? std::string("\x1b*") + static_cast<char>(mode) : std::string("\x1b") + command;
    return b + static_cast<char>(columns.size()) + '\0' + columns;
  };
  const struct {
    const char* name;
    std::string stream;
    Pins pins;
    int column;                // cells
    std::vector<int> printed;  // the columns whose dot printed
  } cases[] = {
      {"ESC * 3, quadruple density", band('*', 3), Pins::Nine, 3, {0, 3, 6, 8, 10}},
      {"ESC Z, the same", band('Z', 0), Pins::Nine, 3, {0, 3, 6, 8, 10}},
      {"ESC * 2, high-speed double density", band('*', 2), Pins::Nine, 6, {0, 3, 6, 8, 10}},
      {"ESC * 1, double density: every dot", band('*', 1), Pins::Nine, 6, {0, 1, 3, 4, 6, 7, 8, 9, 10}},
      {"24 pins, ESC * 3: every dot", band('*', 3), Pins::TwentyFour, 3, {0, 1, 3, 4, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    const Printout out = Print(c.stream, c.pins);
    ASSERT_EQ(out.pages.size(), 1u) << c.name;
    const int dot = c.pins == Pins::Nine ? 10 : c.column;
    // A column's dot printed when the cells at its left edge, past the reach
    // of the dots before it, are ink; so walk the row and see where ink starts
    // anew or reaches on.
    std::vector<bool> want(static_cast<size_t>(6000), false);
    for (const int k : c.printed) {
      for (int x = 0; x < dot; ++x) want[static_cast<size_t>(kLineStart + k * c.column + x)] = true;
    }
    for (int x = 0; x < 6000; ++x) {
      ASSERT_EQ(lptview::Inked(out.pages[0], x, 0), want[static_cast<size_t>(x)]) << c.name << ", cell " << x;
    }
  }
}

// The first pixel row of ink of each run of text lines, from the top.
std::vector<int> LineTops(const lptview::GrayImage& gray) {
  std::vector<int> tops;
  bool previous = false;
  for (int y = 0; y < gray.height; ++y) {
    const auto row = gray.pixels.begin() + static_cast<long>(y) * gray.width;
    const bool inked = std::find(row, row + gray.width, lptview::kInk) != row + gray.width;
    if (inked && !previous) tops.push_back(y);
    previous = inked;
  }
  return tops;
}

TEST(VirtualPrinter, LineSpacingFollowsThePrinterFamily) {
  // 1/6 inch, then ESC A 36, then ESC 2 back to 1/6 inch.
  const std::string stream =
      "X\r\nX\r\n\x1b"
      "A\x24"
      "X\r\n\x1b"
      "2X\r\nX";
  const struct {
    Pins pins;
    std::vector<int> gaps;  // pixels at 180 per inch
  } cases[] = {{Pins::Nine, {30, 30, 90, 30}}, {Pins::TwentyFour, {30, 30, 108, 30}}};
  for (const auto& c : cases) {
    const Printout out = Print(stream, c.pins);
    ASSERT_EQ(out.pages.size(), 1u);
    const lptview::GrayImage gray = lptview::PageGray(out.pages[0]);
    const std::vector<int> tops = LineTops(gray);
    ASSERT_EQ(tops.size(), 5u);
    for (size_t i = 0; i + 1 < tops.size(); ++i) EXPECT_EQ(tops[i + 1] - tops[i], c.gaps[i]) << i;
    const InkBox ink = InkOf(gray);
    EXPECT_GE(ink.x1, 45);  // every line starts at the print line's left end
    EXPECT_LT(ink.x2, 45 + 18);
  }
}

TEST(VirtualPrinter, FormFeedsAndTheEndOfTheStreamDecideThePages) {
  const struct {
    const char* name;
    std::string stream;
    std::vector<bool> inked;  // one entry per page out
  } cases[] = {
      {"nothing", "", {}},
      {"text", "A", {true}},
      {"text, form feed", "A\x0c", {true}},
      {"text, form feed, text",
       "A\x0c"
       "B",
       {true, true}},
      {"two form feeds", "\x0c\x0c", {false, false}},
      {"a long line wraps, a long page runs on", std::string(81, 'A') + std::string(66, '\n') + "B", {true, true}},
      {"the last line feed ends exactly at the bottom: no blank page after it", "A" + std::string(66, '\n'), {true}},
      {"one line feed more starts the next page", "A" + std::string(67, '\n'), {true, false}},
      {"a form feed there ejects the next page blank", "A" + std::string(66, '\n') + "\x0c", {true, false}},
  };
  for (const auto& c : cases) {
    const Printout out = Print(c.stream, Pins::Nine);
    ASSERT_EQ(out.pages.size(), c.inked.size()) << c.name;
    for (size_t i = 0; i < c.inked.size(); ++i) {
      EXPECT_EQ(out.pages[i].number, static_cast<int>(i) + 1) << c.name;
      EXPECT_EQ(InkOf(out.pages[i]).count > 0, c.inked[i]) << c.name << " page " << i + 1;
    }
  }
  // The 81st character wraps to the start of the next line.
  const InkBox wrapped = InkOf(Print(std::string(81, '_'), Pins::Nine).pages.at(0));
  EXPECT_GT(wrapped.y2, 180);
}

// The page breaks at the paper's length: 71 lines of 1/6 inch run 11 5/6
// inches, past Letter's and A4's ends but not Legal's; the dot printed there
// lands that far down the sheet it is on.
TEST(VirtualPrinter, PagesHaveThePapersSizeAndBreakAtItsLength) {
  const std::string stream = std::string(71, '\n') + std::string("\x1b*\x27\x01\x00\x80\x00\x00", 8);
  const struct {
    Paper paper;
    int width, height;  // cells
    size_t pages;
    int dot_row;  // where the dot lands on the last page
  } cases[] = {
      {Paper::Letter, 6120, 11880, 2, 71 * 180 - 11880},
      {Paper::A4, 5952, 12628, 2, 71 * 180 - 12628},
      {Paper::Legal, 6120, 15120, 1, 71 * 180},
  };
  for (const auto& c : cases) {
    const Printout out = Print(stream, Pins::TwentyFour, c.paper);
    ASSERT_EQ(out.pages.size(), c.pages);
    for (const PageImage& page : out.pages) {
      EXPECT_EQ(page.width, c.width);
      EXPECT_EQ(page.height, c.height);
    }
    const InkBox ink = InkOf(out.pages.back());
    EXPECT_EQ(ink.y1, c.dot_row);
    EXPECT_EQ(ink.y2 + 1 - ink.y1, 6);  // a 1/180 inch dot
  }
}

TEST(VirtualPrinter, CommandsItDoesNotPrintAreSkippedWithANote) {
  const struct {
    const char* name;
    std::string stream;
    bool inked;
  } cases[] = {
      {"known command with a parameter: the parameter is not printed", "\x1b!A\x0c", false},
      {"ESC $ with two parameters", "\x1b$AB\x0c", false},
      {"unknown command: the bytes after it print", "\x1b~A\x0c", true},
      {"unknown bit-image mode: ESC * is dropped, the rest prints", "\x1b*\x63\x41\x41\x0c", true},
      {"band cut short at the end of the stream: the whole column that came prints",
       "\r\n\x1b*\x27\x50\x05\xff\xff\xff\xff", true},
      {"band cut short inside its first column", "\r\n\x1b*\x27\x50\x05\xff\xff", false},
      {"band header cut short", "\r\n\x1b*\x27\x50", false},
      {"ESC as the last byte", "\r\n\x1b", false},
  };
  for (const auto& c : cases) {
    const Printout out = Print(c.stream, Pins::TwentyFour);
    ASSERT_EQ(out.pages.size(), 1u) << c.name;
    EXPECT_EQ(out.notes.size(), 1u) << c.name;
    EXPECT_EQ(InkOf(out.pages[0]).count > 0, c.inked) << c.name;
  }
}

// Damaged input never crashes, never runs past the page limit, and a band
// wider than the line is cut at the line's end.
TEST(VirtualPrinter, DamagedStreamsStayWithinBounds) {
  std::mt19937 random(7);
  std::string noise(300000, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  for (size_t chunk : {size_t{1}, size_t{4096}}) {
    const Printout out = Print(noise, Pins::Nine, Paper::Letter, 3, chunk);
    EXPECT_LE(out.pages.size(), 3u);
    EXPECT_LE(out.notes.size(), 21u);  // the notes stop too
  }

  const Printout feeds = Print(std::string(50, '\x0c'), Pins::Nine, Paper::Letter, 10);
  EXPECT_EQ(feeds.pages.size(), 10u);
  EXPECT_TRUE(feeds.page_limit_reached);

  const std::string widest = std::string("\x1b*\x27\xff\xff", 5) + std::string(65535 * 3, '\xff');
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    const Printout wide = Print(widest, Pins::TwentyFour, paper);
    ASSERT_EQ(wide.pages.size(), 1u);
    const InkBox ink = InkOf(wide.pages[0]);
    EXPECT_EQ(ink.x1, kLineStart);
    EXPECT_EQ(ink.x2 + 1, kLineStart + 8 * lptview::kCellsPerInchAcross);
    ASSERT_EQ(wide.notes.size(), 1u);
    EXPECT_EQ(wide.notes[0], "bit image reaches past the end of the line; 64095 columns with dots not printed");
  }
}

// Reads a grey PNG; empty when it cannot.
std::vector<uint8_t> ReadGrayPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_GRAY;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  png_image_free(&image);
  return pixels;
}

int RunLptview(const std::string& dir, const std::string& args) {
  return printer_testing::RunIn(dir, "'" LPTVIEW_EXE "' " + args).status;
}

TEST_F(VirtualPrinterTest, ToolWritesOnePngPerPage) {
  testing_support::ScratchFolder folder("lptview");
  ASSERT_FALSE(folder.path.empty());
  surface::FillBox(s_, 100, 50, 299, 149, 14);
  testing_support::WriteWholeFile(folder.path + "/LPT1.PRN",
                                  DumpStream(s_, PrinterPins::Nine, PrintOrientation::Landscape) + "\x0c" + "END\r\n");

  ASSERT_EQ(RunLptview(folder.path, "--out=sheet"), 0);
  EXPECT_EQ(testing_support::ReadWholeFile(folder.path + "/out.txt"), "sheet-001.png\nsheet-002.png\n");
  EXPECT_FALSE(testing_support::PathExists(folder.path + "/sheet-003.png"));
  for (const char* name : {"sheet-001.png", "sheet-002.png"}) {
    int width = 0, height = 0;
    const std::vector<uint8_t> gray = ReadGrayPng(folder.path + "/" + name, width, height);
    ASSERT_FALSE(gray.empty()) << name;
    EXPECT_EQ(width, 1530);  // 8.5 x 11 inch at 180 per inch
    EXPECT_EQ(height, 1980);
    EXPECT_GT(InkOf(lptview::GrayImage{width, height, gray}).count, 0) << name;
  }
  // The first page as the printer model printed it.
  int width = 0, height = 0;
  const Printout model = Print(testing_support::ReadWholeFile(folder.path + "/LPT1.PRN"), Pins::Nine);
  EXPECT_EQ(ReadGrayPng(folder.path + "/sheet-001.png", width, height), lptview::PageGray(model.pages.at(0)).pixels);

  EXPECT_EQ(RunLptview(folder.path, "--pins=7"), 2);
  EXPECT_EQ(RunLptview(folder.path, "MISSING.PRN"), 1);
}

}  // namespace
