// lptview's PDF documents, read back with poppler's tools: the streams the
// programs send, rendered by pdftoppm at the sheets' own grid of cells, must
// give the same dots as lptview's own sheets, on pages of the paper's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "media/band_encoder.h"
#include "media/screen_file.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"
#include "tools/virtual_printer/dot_printer.h"
#include "tools/virtual_printer/printer_testing.h"

namespace {

using lptview::PageImage;
using lptview::Paper;
using lptview::Pins;
using printer_testing::Print;
using printer_testing::Printout;
using printer_testing::Quoted;
using printer_testing::RunIn;
using printer_testing::ToolRun;

const std::string kLptview = Quoted(LPTVIEW_EXE);

// A page rendered by pdftoppm: a bitmap in the rows of a PBM file, a set bit black.
struct Rendered {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
  size_t RowBytes() const { return static_cast<size_t>(width + 7) / 8; }
  bool Black(int x, int y) const {
    return (bits[static_cast<size_t>(y) * RowBytes() + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
  }
};

// Reads a binary PBM; width 0 when it cannot.
Rendered ReadPbm(const std::string& path) {
  std::istringstream in(testing_support::ReadWholeFile(path));
  std::string magic;
  Rendered page;
  in >> magic >> page.width >> page.height;
  in.get();
  if (magic != "P4" || !in || page.width <= 0 || page.height <= 0) return {};
  page.bits.resize(page.RowBytes() * static_cast<size_t>(page.height));
  in.read(reinterpret_cast<char*>(page.bits.data()), static_cast<std::streamsize>(page.bits.size()));
  if (!in) return {};
  return page;
}

// The document's pages rendered at 720 x 1080 per inch without smoothing.
std::vector<Rendered> RenderPdf(const std::string& dir, const std::string& pdf) {
  const ToolRun run =
      RunIn(dir, Quoted(PDFTOPPM_EXE) + " -rx 720 -ry 1080 -mono -aa no -aaVector no " + pdf + " render");
  EXPECT_EQ(run.status, 0) << "pdftoppm (poppler-utils): " << run.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("render-", 0) == 0) names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());  // pdftoppm pads the page numbers to one width
  std::vector<Rendered> pages;
  for (const std::string& name : names) {
    pages.push_back(ReadPbm(name));
    std::remove(name.c_str());
  }
  return pages;
}

// "" when the rendered page shows exactly the sheet's dots (and paper beyond
// the sheet's whole cells), else the first cell that differs.
std::string DotDifference(const Rendered& rendered, const PageImage& sheet) {
  if (rendered.width < sheet.width || rendered.height < sheet.height || rendered.width > sheet.width + 1 ||
      rendered.height > sheet.height + 1) {
    return "rendered " + std::to_string(rendered.width) + " x " + std::to_string(rendered.height) + ", sheet " +
           std::to_string(sheet.width) + " x " + std::to_string(sheet.height);
  }
  const size_t sheet_bytes = lptview::RowBytes(sheet);
  const std::vector<uint8_t> paper(rendered.RowBytes(), 0);
  for (int y = 0; y < rendered.height; ++y) {
    // Whole bytes first: the sheet's bits past its width are paper, as the
    // rendered ones must be.
    const uint8_t* got = rendered.bits.data() + static_cast<size_t>(y) * rendered.RowBytes();
    const uint8_t* want = y < sheet.height ? sheet.cells.data() + static_cast<size_t>(y) * sheet_bytes : paper.data();
    if (std::equal(got, got + sheet_bytes, want) &&
        std::equal(got + sheet_bytes, got + rendered.RowBytes(), paper.data())) {
      continue;
    }
    for (int x = 0; x < rendered.width; ++x) {
      if (rendered.Black(x, y) != lptview::Inked(sheet, x, y)) {
        return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               (rendered.Black(x, y) ? "ink" : "paper") + " in the PDF";
      }
    }
  }
  return "";
}

// Each page's size in points, as pdfinfo reads it.
std::vector<std::string> PageSizes(const std::string& dir, const std::string& pdf) {
  const ToolRun run = RunIn(dir, Quoted(PDFINFO_EXE) + " -f 1 -l 9999 " + pdf);
  EXPECT_EQ(run.status, 0) << "pdfinfo (poppler-utils): " << run.err;
  std::vector<std::string> sizes;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" size: ");
    if (line.rfind("Page ", 0) == 0 && at != std::string::npos) {
      sizes.push_back(line.substr(line.find_first_not_of(' ', at + 7)));
    }
  }
  return sizes;
}

// How each page's image is stored, as pdfimages lists it: "type bpc encoding
// interpolation x-ppi y-ppi", one line per image.
std::vector<std::string> ImageKinds(const std::string& dir, const std::string& pdf) {
  const ToolRun run = RunIn(dir, Quoted(PDFIMAGES_EXE) + " -list " + pdf);
  EXPECT_EQ(run.status, 0) << "pdfimages (poppler-utils): " << run.err;
  std::vector<std::string> kinds;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the heading and its rule
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id, x_ppi, y_ppi;
    fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object >> id >>
        x_ppi >> y_ppi;
    kinds.push_back(type + " " + bpc + " " + enc + " " + interp + " " + x_ppi + " " + y_ppi);
  }
  return kinds;
}

const char* PaperOption(Paper paper) {
  switch (paper) {
    case Paper::A4: return "--paper=a4";
    case Paper::Legal: return "--paper=legal";
    case Paper::Letter: break;
  }
  return "--paper=letter";
}

const char* SizeText(Paper paper) {
  switch (paper) {
    case Paper::A4: return "595.276 x 841.89 pts (A4)";
    case Paper::Legal: return "612 x 1008 pts";  // pdfinfo names no size of 8.5 x 14 inch
    case Paper::Letter: break;
  }
  return "612 x 792 pts (letter)";
}

// Prints `stream` (the file STREAM.PRN in `dir`) to out.pdf and checks the
// document against lptview's own sheets: `pages` pages of the paper's size,
// each one 1-bit image mask at the cells' grid, without smoothing, showing
// the same dots. Returns the sheets.
std::vector<PageImage> ExpectPdfShowsTheSheets(const std::string& dir, const std::string& stream, Pins pins,
                                               Paper paper, size_t pages) {
  testing_support::WriteWholeFile(dir + "/STREAM.PRN", stream);
  const std::string pins_option = pins == Pins::Nine ? " --pins=9 " : " --pins=24 ";
  const ToolRun run = RunIn(dir, kLptview + pins_option + PaperOption(paper) + " --pdf=out.pdf STREAM.PRN");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "out.pdf\n");
  EXPECT_EQ(run.err, "");
  const Printout sheets = Print(stream, pins, paper);
  EXPECT_EQ(sheets.pages.size(), pages);
  EXPECT_EQ(PageSizes(dir, "out.pdf"), std::vector<std::string>(pages, SizeText(paper)));
  EXPECT_EQ(ImageKinds(dir, "out.pdf"), std::vector<std::string>(pages, "stencil 1 image no 720 1080"));
  const std::vector<Rendered> rendered = RenderPdf(dir, "out.pdf");
  EXPECT_EQ(rendered.size(), sheets.pages.size());
  for (size_t i = 0; i < std::min(rendered.size(), sheets.pages.size()); ++i) {
    EXPECT_EQ(DotDifference(rendered[i], sheets.pages[i]), "") << "page " << i + 1;
  }
  return sheets.pages;
}

// ------------------------------------------------------ the programs' streams

// A picture for both programs: a circle, a filled circle in the corner and a line of text.
const std::string kDrawing = "<Space> c 100 <Enter> n t Printed <Esc> & c 40 <Enter> y ";

// The paint program's dump of kDrawing, from its print menu.
std::string PaintDump(const std::string& dir, char type_key, char orientation_key) {
  const std::string script = kDrawing + "P C " + type_key + " " + orientation_key + " <idle 1000000> X";
  const testing_support::RunResult run = testing_support::RunProgram(KALMOTH_EXE, dir, script, {"--printer=DUMP.PRN"});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string stream = testing_support::ReadWholeFile(dir + "/DUMP.PRN");
  std::remove((dir + "/DUMP.PRN").c_str());
  return stream;
}

struct DumpCase {
  const char* name;
  char type_key;  // in the printer-type menu
  char orientation_key;
  Pins pins;
  size_t bytes;  // the stream's length: probe, set-up, bands, reset
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; }

class ProgramDumpToPdf : public ::testing::TestWithParam<DumpCase> {};

TEST_P(ProgramDumpToPdf, ShowsTheSheetsDotsOnLetterAndA4) {
  const DumpCase& c = GetParam();
  testing_support::ScratchFolder folder("lptview-pdf");
  const std::string stream = PaintDump(folder.path, c.type_key, c.orientation_key);
  ASSERT_EQ(stream.size(), c.bytes);
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    SCOPED_TRACE(PaperOption(paper));
    const std::vector<PageImage> sheets = ExpectPdfShowsTheSheets(folder.path, stream, c.pins, paper, 1);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_GT(printer_testing::InkOf(sheets[0]).count, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramDumpToPdf,
    ::testing::Values(DumpCase{"NinePinPortrait", '9', 'P', Pins::Nine, 5 + 43 * 1927 + 2},
                      DumpCase{"NinePinLandscape", '9', 'L', Pins::Nine, 5 + 80 * 709 + 2},
                      DumpCase{"TwentyFourPinPortrait", '2', 'P', Pins::TwentyFour, 5 + 43 * 4087 + 2},
                      DumpCase{"TwentyFourPinLandscape", '2', 'L', Pins::TwentyFour, 5 + 80 * 4219 + 2}),
    CaseName);

// A whole-screen picture file: a frame, a filled bar and a staircase of short runs.
std::string PictureFile() {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::DrawBox(s, 0, 8, 639, 349, 15);
  surface::FillBox(s, 100, 108, 539, 147, 4);
  for (int y = 9; y < 349; y += 3) surface::DrawLine(s, y, y, y + 6, y, 9);
  const std::vector<uint8_t> bytes = media::EncodeScreenFile(s, media::kDrawingArea);
  return std::string(bytes.begin(), bytes.end());
}

// An editor printout of a title, a 9-pin portrait picture, 52 lines and a
// landscape picture: 22 1/2 inches, three Letter pages but two A4 ones, with
// the landscape picture running over a page's end on either.
TEST(EditorPrintoutToPdf, TwoPicturesRunOverThePagesOfLetterAndA4) {
  testing_support::ScratchFolder folder("lptview-pdf");
  testing_support::WriteWholeFile(folder.path + "/PIC.EGA", PictureFile());
  std::string text = "Two pictures\r\n~~PIC.EGA/L/P\r\n";
  for (int i = 1; i <= 52; ++i) text += "Line " + std::to_string(i) + "\r\n";
  text += "~~PIC.EGA/L/L\r\nThe end\r\n";
  testing_support::WriteWholeFile(folder.path + "/doc.txt", text);
  const testing_support::RunResult run =
      testing_support::RunProgram(RONDELY_EXE, folder.path, "P P", {"--printer=lpt.prn", "doc.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string stream = testing_support::ReadWholeFile(folder.path + "/lpt.prn");
  ASSERT_EQ(stream.substr(0, 17), "Two pictures\r\n\x1b\x41\x08");

  const std::vector<PageImage> letter = ExpectPdfShowsTheSheets(folder.path, stream, Pins::Nine, Paper::Letter, 3);
  const std::vector<PageImage> a4 = ExpectPdfShowsTheSheets(folder.path, stream, Pins::Nine, Paper::A4, 2);
  // Every page has ink: the landscape picture is on both sides of each page end.
  for (const auto* sheets : {&letter, &a4}) {
    for (const PageImage& sheet : *sheets) EXPECT_GT(printer_testing::InkOf(sheet).count, 0) << sheet.number;
  }
}

// ------------------------------------------------------------- printer rules

// Quadruple density, columns in pairs two apart: the second of each pair is
// not printed, so each pair is one dot 1/72 inch across with paper between
// the pairs (both dots would close the gap).
TEST(PdfOutput, QuadrupleDensityPrintsOneDotOfTwoNeighbours) {
  testing_support::ScratchFolder folder("lptview-pdf");
  std::string columns;
  for (int pair = 0; pair < 8; ++pair) columns += std::string("\x80\x80\0\0", 4);
  const std::string stream = "\x1b*\x03" + std::string(1, static_cast<char>(columns.size())) + '\0' + columns;
  ExpectPdfShowsTheSheets(folder.path, stream, Pins::Nine, Paper::Letter, 1);
  const std::vector<Rendered> rendered = RenderPdf(folder.path, "out.pdf");
  ASSERT_EQ(rendered.size(), 1u);
  for (int x = 0; x < 180 + 8 * 12 + 12; ++x) {
    const bool ink = x >= 180 && x < 180 + 8 * 12 && (x - 180) % 12 < 10;  // a dot each 4 columns of 3 cells
    EXPECT_EQ(rendered[0].Black(x, 7), ink) << "cell " << x;
  }
}

// Lines of 1/6 inch to the paper's end: the last line feed starts no blank page.
TEST(PdfOutput, ALineFeedEndingAtThePagesEndStartsNoPage) {
  testing_support::ScratchFolder folder("lptview-pdf");
  ExpectPdfShowsTheSheets(folder.path, "Top" + std::string(66, '\n'), Pins::Nine, Paper::Letter, 1);
  ExpectPdfShowsTheSheets(folder.path, "Top" + std::string(84, '\n'), Pins::Nine, Paper::Legal, 1);
  ExpectPdfShowsTheSheets(folder.path, "Top" + std::string(66, '\n') + "Next", Pins::Nine, Paper::Letter, 2);
}

// A full page of noise (the hardest picture to compress) still makes a small file.
TEST(PdfOutput, AFullPageDumpStaysWellUnderAMegabyte) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  std::mt19937 random(3);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) surface::SetPixel(s, x, y, static_cast<int>(random() % 2));
  }
  testing_support::ScratchFolder folder("lptview-pdf");
  for (const auto& [pins, media_pins] :
       {std::pair{Pins::Nine, media::PrinterPins::Nine}, std::pair{Pins::TwentyFour, media::PrinterPins::TwentyFour}}) {
    const std::string stream = printer_testing::DumpStream(s, media_pins, media::PrintOrientation::Landscape);
    ExpectPdfShowsTheSheets(folder.path, stream, pins, Paper::Letter, 1);
    EXPECT_LT(std::filesystem::file_size(folder.path + "/out.pdf"), 500'000u);
  }
}

// ------------------------------------------------------------ damaged input

// A dump cut off inside a band: the pages up to there, with the columns of
// the cut band that came, and one line on stderr.
TEST(PdfOutput, ATruncatedStreamGivesThePagesUpToThereAndOneLine) {
  testing_support::ScratchFolder folder("lptview-pdf");
  const std::string dump = PaintDump(folder.path, '9', 'P');
  const std::string cut = dump.substr(0, 5 + 20 * 1927 + 900);  // 895 columns into band 21
  testing_support::WriteWholeFile(folder.path + "/CUT.PRN", cut);
  const ToolRun run = RunIn(folder.path, kLptview + " --pdf=out.pdf CUT.PRN");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "lptview: stream ends inside a bit image; 895 of its 1920 columns printed\n");
  const Printout sheets = Print(cut, Pins::Nine);
  const std::vector<Rendered> rendered = RenderPdf(folder.path, "out.pdf");
  ASSERT_EQ(rendered.size(), 1u);
  ASSERT_EQ(sheets.pages.size(), 1u);
  EXPECT_EQ(DotDifference(rendered[0], sheets.pages[0]), "");
  const printer_testing::InkBox whole = printer_testing::InkOf(Print(dump, Pins::Nine).pages.at(0));
  const printer_testing::InkBox part = printer_testing::InkOf(sheets.pages[0]);
  EXPECT_GT(part.count, 0);
  EXPECT_LT(part.count, whole.count);
}

// What cannot be printed or written leaves any older document as it was and
// nothing beside it; bad options are refused before anything is read.
TEST(PdfOutput, NothingHalfWrittenIsLeftUnderTheName) {
  testing_support::ScratchFolder folder("lptview-pdf");
  const std::string dir = folder.path;
  testing_support::WriteWholeFile(dir + "/out.pdf", "an older document");
  testing_support::WriteWholeFile(dir + "/EMPTY.PRN", "");
  testing_support::WriteWholeFile(dir + "/TEXT.PRN", "Text\r\n");
  const struct {
    const char* name;
    std::string command;
    int status;
    std::string err;
  } cases[] = {
      {"an empty stream", kLptview + " --pdf=out.pdf EMPTY.PRN", 1, "lptview: nothing to print in EMPTY.PRN\n"},
      {"an empty pipe", kLptview + " --pdf=out.pdf - <EMPTY.PRN", 1, "lptview: nothing to print in the input\n"},
      {"a stream that is not there", kLptview + " --pdf=out.pdf MISSING.PRN", 1, "lptview: cannot open MISSING.PRN\n"},
      {"a folder that is not there", kLptview + " --pdf=no/out.pdf TEXT.PRN", 1, "lptview: cannot write no/out.pdf\n"},
      {"--follow with a PDF", kLptview + " --follow --pdf=out.pdf TEXT.PRN", 2, ""},
      {"--follow on standard input", kLptview + " --follow - <TEXT.PRN", 2, ""},
      {"an unknown paper", kLptview + " --paper=a3 --pdf=out.pdf TEXT.PRN", 2, ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunIn(dir, c.command);
    EXPECT_EQ(run.status, c.status) << c.name;
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err) << c.name;
    }
    EXPECT_EQ(testing_support::ReadWholeFile(dir + "/out.pdf"), "an older document") << c.name;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << c.name;
    }
  }
  // A stream that prints replaces it.
  const ToolRun run = RunIn(dir, kLptview + " --pdf=out.pdf - <TEXT.PRN");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PageSizes(dir, "out.pdf").size(), 1u);
}

// ------------------------------------------------------------ through a pipe

// Each program's print job, piped into lptview, becomes a PDF of its pages.
TEST(PdfOutput, APrintJobPipedIntoLptviewBecomesAPdf) {
  const std::string printer = "--printer=|" + std::string(LPTVIEW_EXE) + " --paper=a4 --pdf=job.pdf -";
  const struct {
    const char* name;
    const char* exe;
    std::string script;
    std::vector<std::string> args;
  } cases[] = {
      {"kalmoth", KALMOTH_EXE, kDrawing + "P C 2 L <idle 1000000> X", {printer}},
      {"rondely", RONDELY_EXE, "P P", {printer, "doc.txt"}},
  };
  for (const auto& c : cases) {
    testing_support::ScratchFolder folder("lptview-pipe");
    testing_support::WriteWholeFile(folder.path + "/doc.txt", "A printed page\r\n");
    const testing_support::RunResult run = testing_support::RunProgram(c.exe, folder.path, c.script, c.args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.output;
    EXPECT_EQ(run.output, "job.pdf\n") << c.name;
    EXPECT_EQ(PageSizes(folder.path, "job.pdf"), std::vector<std::string>{SizeText(Paper::A4)}) << c.name;
    const std::vector<Rendered> rendered = RenderPdf(folder.path, "job.pdf");
    ASSERT_EQ(rendered.size(), 1u) << c.name;
    long black = 0;
    for (const uint8_t b : rendered[0].bits) black += b != 0;
    EXPECT_GT(black, 0) << c.name;
  }
}

}  // namespace
