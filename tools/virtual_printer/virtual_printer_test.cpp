// The virtual printer puts dumps, text and damaged streams on paper as a
// dot-matrix printer would.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "media/band_encoder.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"
#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/page_png.h"

namespace {

using lptview::PageImage;
using lptview::Pins;
using media::PrinterPins;
using media::PrintOrientation;

struct InkBox {
  int x1 = lptview::kPageWidthPixels, y1 = lptview::kPageHeightPixels, x2 = -1, y2 = -1;  // inclusive
  long count = 0;                                                                         // inked pixels
  long Area() const { return x2 < x1 ? 0 : static_cast<long>(x2 - x1 + 1) * (y2 - y1 + 1); }
};

InkBox InkOf(const std::vector<uint8_t>& gray) {
  InkBox box;
  for (int y = 0; y < lptview::kPageHeightPixels; ++y) {
    for (int x = 0; x < lptview::kPageWidthPixels; ++x) {
      if (gray[static_cast<size_t>(y) * lptview::kPageWidthPixels + static_cast<size_t>(x)] != lptview::kInk) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
      ++box.count;
    }
  }
  return box;
}

struct Printout {
  std::vector<PageImage> pages;
  int notes = 0;
  bool page_limit_reached = false;
};

// Prints the stream in chunks of `chunk` bytes, as it would arrive from a growing file.
Printout Print(const std::string& stream, Pins pins, int max_pages = lptview::kDefaultMaxPages, size_t chunk = 4096) {
  Printout out;
  lptview::DotPrinter printer;
  printer.pins = pins;
  printer.max_pages = max_pages;
  printer.page_out = [&](const PageImage& page) { out.pages.push_back(page); };
  printer.note = [&](const std::string&) { ++out.notes; };
  for (size_t at = 0; at < stream.size(); at += chunk) lptview::FeedPrinter(printer, stream.substr(at, chunk));
  lptview::EndOfStream(printer);
  out.page_limit_reached = printer.page_limit_reached;
  return out;
}

// A whole dump as the programs send it: the probe line, set-up, every band, reset.
std::string DumpStream(const surface::Surface& s, PrinterPins pins, PrintOrientation orientation) {
  std::string stream = "\r\n" + std::string(media::kDumpSetUp);
  std::string band;
  for (int k = 0; k < media::BandCount(orientation); ++k) {
    media::BuildBand(s, pins, orientation, k, band);
    stream += band + "\r\n";
  }
  return stream + std::string(media::kDumpReset);
}

// How each dump puts picture pixels on paper, in inches.
struct DumpGeometry {
  const char* name;
  PrinterPins pins;
  PrintOrientation orientation;
  double column_inch;  // one print-head column across
  int margin_columns;
  int repeats;      // columns per pixel
  double row_inch;  // one pixel down (8 of them make a line of ESC A 8)
};

const DumpGeometry kDumps[] = {
    {"24-pin portrait", PrinterPins::TwentyFour, PrintOrientation::Portrait, 1 / 180.0, 80, 2, 1 / 60.0},
    {"24-pin landscape", PrinterPins::TwentyFour, PrintOrientation::Landscape, 1 / 180.0, 36, 4, 1 / 60.0},
    {"9-pin portrait", PrinterPins::Nine, PrintOrientation::Portrait, 1 / 240.0, 0, 3, 1 / 72.0},
    {"9-pin landscape", PrinterPins::Nine, PrintOrientation::Landscape, 1 / 90.0, 18, 2, 1 / 72.0},
};

Pins PinsOf(const DumpGeometry& d) { return d.pins == PrinterPins::TwentyFour ? Pins::TwentyFour : Pins::Nine; }

// The ink box a picture area prints as: `across` and `down` are the print-head
// column and pixel row ranges [first, end) the area covers. The print line
// starts 1/4 inch in; the probe line moves the paper 1/6 inch first.
void ExpectInkAt(const InkBox& ink, const DumpGeometry& d, int across_first, int across_end, int down_first,
                 int down_end) {
  const auto px = [](double inch) { return inch * lptview::kImageDotsPerInch; };
  const double left = px(0.25 + (d.margin_columns + across_first * d.repeats) * d.column_inch);
  const double right = px(0.25 + (d.margin_columns + across_end * d.repeats) * d.column_inch);
  const double top = px(1 / 6.0 + down_first * d.row_inch);
  const double bottom = px(1 / 6.0 + down_end * d.row_inch);
  EXPECT_NEAR(ink.x1, left, 1) << d.name;
  EXPECT_NEAR(ink.x2 + 1, right, 1) << d.name;
  EXPECT_NEAR(ink.y1, top, 1) << d.name;
  EXPECT_NEAR(ink.y2 + 1, bottom, 1) << d.name;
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
    EXPECT_EQ(out.notes, 0) << d.name;
    const InkBox ink = InkOf(out.pages[0].gray);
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
    const InkBox ink = InkOf(out.pages[0].gray);
    if (d.orientation == PrintOrientation::Portrait) {
      ExpectInkAt(ink, d, 0, 640, 0, 43 * 8);
    } else {
      ExpectInkAt(ink, d, 0, 342, 0, 80 * 8);
    }
  }
}

// A 240-per-inch dot is 3/4 of an image pixel wide; it must still leave ink.
TEST(VirtualPrinter, LoneDotFinerThanAPixelShows) {
  const Printout out = Print(std::string("\x1b*\x03\x01\x00\x80", 6), Pins::Nine);
  ASSERT_EQ(out.pages.size(), 1u);
  const InkBox ink = InkOf(out.pages[0].gray);
  EXPECT_EQ(ink.x1, 45);
  EXPECT_EQ(ink.y1, 0);
}

// The first pixel row of ink of each run of text lines, from the top.
std::vector<int> LineTops(const PageImage& page) {
  std::vector<int> tops;
  bool previous = false;
  for (int y = 0; y < lptview::kPageHeightPixels; ++y) {
    const auto row = page.gray.begin() + static_cast<long>(y) * lptview::kPageWidthPixels;
    const bool inked =
        std::find(row, row + lptview::kPageWidthPixels, lptview::kInk) != row + lptview::kPageWidthPixels;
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
    const std::vector<int> tops = LineTops(out.pages[0]);
    ASSERT_EQ(tops.size(), 5u);
    for (size_t i = 0; i + 1 < tops.size(); ++i) EXPECT_EQ(tops[i + 1] - tops[i], c.gaps[i]) << i;
    const InkBox ink = InkOf(out.pages[0].gray);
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
  };
  for (const auto& c : cases) {
    const Printout out = Print(c.stream, Pins::Nine);
    ASSERT_EQ(out.pages.size(), c.inked.size()) << c.name;
    for (size_t i = 0; i < c.inked.size(); ++i) {
      EXPECT_EQ(out.pages[i].number, static_cast<int>(i) + 1) << c.name;
      EXPECT_EQ(InkOf(out.pages[i].gray).count > 0, c.inked[i]) << c.name << " page " << i + 1;
    }
  }
  // The 81st character wraps to the start of the next line.
  const InkBox wrapped = InkOf(Print(std::string(81, '_'), Pins::Nine).pages.at(0).gray);
  EXPECT_GT(wrapped.y2, 30);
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
      {"band cut short at the end of the stream", "\r\n\x1b*\x27\x50\x05\xff\xff\xff", false},
      {"ESC as the last byte", "\r\n\x1b", false},
  };
  for (const auto& c : cases) {
    const Printout out = Print(c.stream, Pins::TwentyFour);
    ASSERT_EQ(out.pages.size(), 1u) << c.name;
    EXPECT_GE(out.notes, 1) << c.name;
    EXPECT_EQ(InkOf(out.pages[0].gray).count > 0, c.inked) << c.name;
  }
}

// Damaged input never crashes, never runs past the page limit, and a band
// wider than the line is cut at the line's end.
TEST(VirtualPrinter, DamagedStreamsStayWithinBounds) {
  std::mt19937 random(7);
  std::string noise(300000, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  for (size_t chunk : {size_t{1}, size_t{4096}}) {
    const Printout out = Print(noise, Pins::Nine, 3, chunk);
    EXPECT_LE(out.pages.size(), 3u);
    EXPECT_LE(out.notes, 21);  // the notes stop too
  }

  const Printout feeds = Print(std::string(50, '\x0c'), Pins::Nine, 10);
  EXPECT_EQ(feeds.pages.size(), 10u);
  EXPECT_TRUE(feeds.page_limit_reached);

  const std::string widest = std::string("\x1b*\x27\xff\xff", 5) + std::string(65535 * 3, '\xff');
  const Printout wide = Print(widest, Pins::TwentyFour);
  ASSERT_EQ(wide.pages.size(), 1u);
  const InkBox ink = InkOf(wide.pages[0].gray);
  EXPECT_EQ(ink.x1, 45);
  EXPECT_EQ(ink.x2 + 1, 45 + 8 * lptview::kImageDotsPerInch);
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
  const std::string command = "cd '" + dir + "' && '" LPTVIEW_EXE "' " + args + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    EXPECT_EQ(width, lptview::kPageWidthPixels);
    EXPECT_EQ(height, lptview::kPageHeightPixels);
    EXPECT_GT(InkOf(gray).count, 0) << name;
  }
  // The first page as the printer model printed it.
  int width = 0, height = 0;
  const Printout model = Print(testing_support::ReadWholeFile(folder.path + "/LPT1.PRN"), Pins::Nine);
  EXPECT_EQ(ReadGrayPng(folder.path + "/sheet-001.png", width, height), model.pages.at(0).gray);

  EXPECT_EQ(RunLptview(folder.path, "--pins=7"), 2);
  EXPECT_EQ(RunLptview(folder.path, "MISSING.PRN"), 1);
}

}  // namespace
