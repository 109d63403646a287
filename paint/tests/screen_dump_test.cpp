// The print menu, the printer-type menu and the screen dump, through the whole
// program: the bytes that reach the printer file, the marks on the screen
// while a dump runs, Esc, and failing printers. How a band encodes its pixels
// is the band encoder's own business and is tested beside it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kPrintLabels = " Portrait   Landscape  Configure  Form feed    eXit    ";
const std::string kTypeLabels = "   9 pin     24 pin      eXit    ";
const std::string kPrinterMessage = "Printer is off line. Strike any key to continue program.";
const std::string kPrinting = "PRINTING. STRIKE [ESCAPE] TO STOP.";
const std::string kPrinterFile = "OUT.PRN";
const std::string kToFile = "--printer=" + kPrinterFile;
// Holds keys back through a whole dump, so that only a blocking wait gets them.
const std::string kHold = "<idle 1000000> ";

const std::string kProbe = "\r\n";
const std::string kSetUp = "\x1b\x41\x08";
const std::string kReset = "\x1b\x32";

// Whether the status line shows the menu: every field but the first, which
// the highlight inverts, reads as its label.
bool ShowsMenu(const std::string& row, const std::string& labels) {
  const std::u32string cells = Cells(row);
  const std::u32string want = Cells(labels);
  return cells.size() >= want.size() && cells.substr(11, want.size() - 11) == want.substr(11);
}

// A printer type and orientation as the printer sees them.
struct Format {
  const char* name;
  char type;      // first character of the settings record
  char menu_key;  // P or L in the print menu
  std::string header;
  int margin;       // zero bytes after the header
  int line_length;  // bytes of a band line before its 13 10
  int repeats;      // print-head columns per pixel column
  int bands;
  int columns;  // pixel columns per band
};

const Format k24Portrait{"TwentyFourPinPortrait", '2', 'P', {27, 42, 39, 80, 5}, 240, 4085, 2, 43, 640};
const Format k24Landscape{"TwentyFourPinLandscape", '2', 'L', {27, 42, 39, 124, 5}, 108, 4217, 4, 80, 342};
const Format k9Portrait{"NinePinPortrait", '9', 'P', {27, 42, 3, static_cast<char>(128), 7}, 0, 1925, 3, 43, 640};
const Format k9Landscape{"NinePinLandscape", '9', 'L', {27, 42, 6, static_cast<char>(190), 2}, 18, 707, 2, 80, 342};

bool Portrait(const Format& f) { return f.menu_key == 'P'; }
bool TwentyFour(const Format& f) { return f.type == '2'; }

// A settings record selecting the type by its first character; the rest as a new pattern file has it.
std::string SettingsRecord(char type) {
  std::string label = type == '2' ? "24 PIN" : type == '9' ? "9 PIN" : std::string(1, type) + " PIN";
  label.resize(29, ' ');
  return label + "7PC";
}

Files PatternFileOf(char type) { return {{"KALMOTH.PAT", SettingsRecord(type)}}; }

// The bytes one column of 8 pixels (bit 7 = the top pins) prints as, once.
std::string ColumnBytes(const Format& f, unsigned mask) {
  if (!TwentyFour(f)) return std::string(1, static_cast<char>(mask == 13 ? 12 : mask));
  static const int kWeights[8][3] = {{224, 0, 0}, {28, 0, 0},  {3, 128, 0}, {0, 112, 0},
                                     {0, 14, 0},  {0, 1, 192}, {0, 0, 56},  {0, 0, 7}};
  int b[3] = {0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    if (mask & (0x80u >> k)) {
      for (int i = 0; i < 3; ++i) b[i] += kWeights[k][i];
    }
  }
  return {static_cast<char>(b[0]), static_cast<char>(b[1]), static_cast<char>(b[2])};
}

// Band `band` as it must go out, with its 13 10, for a picture of these dots:
// portrait bands start at row 6 + 8 band and run x = 0-639; landscape bands
// start at column 8 band and run from row 349 up to row 8.
std::string BandLine(const Format& f, const std::vector<Dot>& dots, int band) {
  std::map<int, unsigned> masks;  // pixel column -> its 8 pixels
  for (const Dot& d : dots) {
    const int origin = Portrait(f) ? 6 + 8 * band : 8 * band;
    const int pixel = Portrait(f) ? d.y - origin : d.x - origin;
    if (pixel < 0 || pixel > 7 || d.attr == 0) continue;
    masks[Portrait(f) ? d.x : 349 - d.y] |= 0x80u >> pixel;
  }
  std::string line = f.header + std::string(static_cast<size_t>(f.line_length) - 5, '\0');
  const size_t width = TwentyFour(f) ? 3 : 1;
  for (const auto& [column, mask] : masks) {
    const std::string bytes = ColumnBytes(f, mask);
    for (int r = 0; r < f.repeats; ++r) {
      line.replace(5 + static_cast<size_t>(f.margin) + (static_cast<size_t>(column * f.repeats + r)) * width, width,
                   bytes);
    }
  }
  return line + "\r\n";
}

// The whole stream of a dump whose first `whole_bands` bands went out whole
// and, when it was stopped, the next as an empty line.
std::string DumpStream(const Format& f, const std::vector<Dot>& dots, int whole_bands, bool stopped) {
  std::string stream = kProbe + kSetUp;
  for (int band = 0; band < whole_bands; ++band) stream += BandLine(f, dots, band);
  if (stopped) stream += "\r\n";
  return stream + kReset;
}

// "" when equal, else where the first difference is, counted in band lines.
std::string StreamDifference(const Format& f, const std::string& got, const std::string& want) {
  const size_t n = std::min(got.size(), want.size());
  size_t i = 0;
  while (i < n && got[i] == want[i]) ++i;
  if (i == n && got.size() == want.size()) return "";
  const size_t line = static_cast<size_t>(f.line_length) + 2;
  std::string where = "byte " + std::to_string(i);
  if (i >= 5) where += " (band " + std::to_string((i - 5) / line) + ", offset " + std::to_string((i - 5) % line) + ")";
  const auto byte = [](const std::string& s, size_t k) { return k < s.size() ? std::to_string(uint8_t(s[k])) : "end"; };
  return where + ": got " + byte(got, i) + ", want " + byte(want, i) + "; lengths " + std::to_string(got.size()) +
         " and " + std::to_string(want.size());
}

// Keys that draw the dot with the pen and leave the pen point on it, in Move mode.
std::string DotKeys(const Dot& d) {
  return d.x > 3 ? GoToKeys(d.x - 1, d.y) + "D <Right> M " : GoToKeys(d.x + 1, d.y) + "D <Left> M ";
}

// One dot in the first and one in the last band of either orientation, near
// the corners the pen reaches. The pen stays on the second, so its cursor sits
// in the last band of both and must not print.
const std::vector<Dot> kDots = {{2, 10, 7}, {637, 347, 7}};
const int kPenX = 635;
const int kPenY = 345;

std::string DrawDots() {
  std::string keys;
  for (const Dot& d : kDots) keys += DotKeys(d);
  return keys;
}

// The drawing area with the first `bands` bands inverted by the progress strips.
std::vector<uint8_t> WithInvertedBands(std::vector<uint8_t> area, const Format& f, int bands) {
  for (int band = 0; band < bands; ++band) {
    for (int y = 8; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = Portrait(f) ? y >= 6 + 8 * band && y < 14 + 8 * band : x >= 8 * band && x < 8 * band + 8;
        if (inside) area[static_cast<size_t>((y - 8) * 640 + x)] ^= 15;
      }
    }
  }
  return area;
}

class WholeDump : public ::testing::TestWithParam<Format> {};

TEST_P(WholeDump, SendsEveryBandAndMarksTheScreenWhileItRuns) {
  const Format& f = GetParam();
  // Snapshots at the first column of band 0 and at column 9 of band 2; the keys
  // struck meanwhile are dropped, or X would leave the menu before "menu".
  const std::string script = kPastTitle + DrawDots() + "P " + f.menu_key + " <snap first> <idle " +
                             std::to_string(2 * f.columns + 9) + "> <snap later> X C " + kHold + "<snap menu> X";
  const PaintRun run = RunPaint(script, {kToFile}, PatternFileOf(f.type));
  ASSERT_EQ(run.result.status, 0) << run.result.output;

  const std::string stream = run.File(kPrinterFile);
  EXPECT_EQ(StreamDifference(f, stream, DumpStream(f, kDots, f.bands, false)), "");
  // The band lines as the printer sees them: each header, margin and length.
  ASSERT_EQ(stream.size(), 5 + static_cast<size_t>(f.bands) * (f.line_length + 2) + 2);
  for (int band = 0; band < f.bands; ++band) {
    const std::string line = stream.substr(5 + static_cast<size_t>(band) * (f.line_length + 2), f.line_length + 2);
    EXPECT_EQ(line.substr(0, 5), f.header) << "band " << band;
    EXPECT_EQ(line.substr(5, f.margin), std::string(f.margin, '\0')) << "band " << band;
    EXPECT_EQ(line.substr(static_cast<size_t>(f.line_length)), "\r\n") << "band " << band;
  }

  // Cursor off while printing; the status line blank during a portrait dump's first band.
  const std::vector<uint8_t> dots = ExpectedArea(kDots, kNoCursor, kNoCursor);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("first")), dots), "");
  EXPECT_EQ(Trimmed(run.Row("first", 1)), Portrait(f) ? "" : kPrinting);
  EXPECT_EQ(run.Row("later", 1), kPrinting + std::string(80 - kPrinting.size(), ' '));
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("later")), WithInvertedBands(dots, f, 2)), "");
  // Afterwards: every band restored, the cursor back, the menu shown again.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("menu")), ExpectedArea(kDots, kPenX, kPenY)), "");
  EXPECT_TRUE(ShowsMenu(run.Row("menu", 1), kPrintLabels)) << run.Row("menu", 1);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

INSTANTIATE_TEST_SUITE_P(Table, WholeDump, ::testing::Values(k24Portrait, k24Landscape, k9Portrait, k9Landscape),
                         CaseName<Format>);

TEST(ScreenDump, BlankPictureSendsBlankBandsWithoutTheCursor) {
  const PaintRun run = RunPaint(kPastTitle + "P P X", {kToFile});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // A new pattern file selects the 9-pin printer.
  EXPECT_EQ(StreamDifference(k9Portrait, run.File(kPrinterFile), DumpStream(k9Portrait, {}, 43, false)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 320, 180)), "");
}

struct EscCase {
  const char* name;
  Format format;
  int polls_before;  // columns printed before Esc is struck
};

class EscDuringDump : public ::testing::TestWithParam<EscCase> {};

TEST_P(EscDuringDump, SendsTheBandsBeforeAnEmptyLineAndRestoresTheScreen) {
  const EscCase& c = GetParam();
  const Format& f = c.format;
  const std::string idle = c.polls_before > 0 ? "<idle " + std::to_string(c.polls_before) + "> " : "";
  const std::string script =
      kPastTitle + DrawDots() + "P " + f.menu_key + " " + idle + "<Esc> " + kHold + "<snap menu> X";
  const PaintRun run = RunPaint(script, {kToFile}, PatternFileOf(f.type));
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // Esc is read after the column it follows; the band it stops goes out empty.
  const int whole_bands = c.polls_before / f.columns;
  EXPECT_EQ(StreamDifference(f, run.File(kPrinterFile), DumpStream(f, kDots, whole_bands, true)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("menu")), ExpectedArea(kDots, kPenX, kPenY)), "");
  EXPECT_TRUE(ShowsMenu(run.Row("menu", 1), kPrintLabels)) << run.Row("menu", 1);
}

INSTANTIATE_TEST_SUITE_P(Table, EscDuringDump,
                         ::testing::Values(EscCase{"FirstColumnPortrait", k9Portrait, 0},
                                           EscCase{"FirstColumnLandscape", k24Landscape, 0},
                                           EscCase{"MiddleOfBandFivePortrait", k24Portrait, 5 * 640 + 300},
                                           EscCase{"MiddleOfBandFortyLandscape", k9Landscape, 40 * 342 + 171},
                                           EscCase{"LastColumnOfTheLastBand", k9Portrait, 42 * 640 + 639}),
                         CaseName<EscCase>);

TEST(ScreenDump, PrinterFailingTheProbeGetsNothingMore) {
  // A destination in a folder that does not exist cannot be opened: every send fails.
  const PaintRun run =
      RunPaint(kPastTitle + DrawDots() + "P L <snap probe> <Space> <snap back> F <snap feed> <Esc> <snap menu> X",
               {"--printer=missing/" + kPrinterFile});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("probe", 1)), kPrinterMessage);
  // One message only: the set-up, bands and reset were never tried.
  EXPECT_TRUE(ShowsMenu(run.Row("back", 1), kPrintLabels)) << run.Row("back", 1);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("back")), ExpectedArea(kDots, kPenX, kPenY)), "");
  // A failing form feed asks the same, whatever the answer the menu comes back.
  EXPECT_EQ(Trimmed(run.Row("feed", 1)), kPrinterMessage);
  EXPECT_TRUE(ShowsMenu(run.Row("menu", 1), kPrintLabels)) << run.Row("menu", 1);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  EXPECT_FALSE(run.Has("missing"));
}

TEST(ScreenDump, BandThatFailsIsAbandonedAndPrintingGoesOn) {
  // A file-size limit of 512 blocks of 512 bytes stops the file part-way
  // through a band; every later write fails too, each with its own message.
  const Format& f = k24Landscape;
  constexpr size_t kLimit = 512 * 512;
  const std::string full = DumpStream(f, {}, f.bands, false);
  ASSERT_GT(full.size(), kLimit);
  const int failing_band = static_cast<int>((kLimit - 5) / (f.line_length + 2));
  const int messages = f.bands - failing_band + 1;  // the bands from there on, and the reset

  PaintRun run;
  const std::string wrapper = run.dir + "/limited.sh";
  testing_support::WriteWholeFile(wrapper,
                                  std::string("#!/bin/sh\nulimit -f 512\nexec '") + KALMOTH_EXE + "' \"$@\"\n");
  chmod(wrapper.c_str(), 0755);
  testing_support::WriteWholeFile(run.dir + "/KALMOTH.PAT", SettingsRecord('2'));
  // Every answer is Esc, which must not stop the dump; the answers are held
  // back so that the column polls in between cannot take them.
  std::string script = kPastTitle + "P L " + kHold + "<snap fail1> <Esc> " + kHold + "<snap fail2> <Esc> ";
  for (int i = 2; i < messages; ++i) script += kHold + "<Esc> ";
  script += "<snap menu> X";
  run.result = testing_support::RunProgram(wrapper, run.dir, script, {kToFile});
  ASSERT_EQ(run.result.status, 0) << run.result.output;

  const std::string stream = run.File(kPrinterFile);
  EXPECT_EQ(stream.size(), kLimit);
  EXPECT_EQ(StreamDifference(f, stream, full.substr(0, kLimit)), "");
  EXPECT_EQ(Trimmed(run.Row("fail1", 1)), kPrinterMessage);
  EXPECT_EQ(Trimmed(run.Row("fail2", 1)), kPrinterMessage);
  // The failed band was inverted like the others before the next one was tried.
  const std::vector<uint8_t> blank = ExpectedArea({}, kNoCursor, kNoCursor);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("fail1")), WithInvertedBands(blank, f, failing_band)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("fail2")), WithInvertedBands(blank, f, failing_band + 1)), "");
  // Exactly as many messages as failed sends: the last answer leaves the menu showing.
  EXPECT_TRUE(ShowsMenu(run.Row("menu", 1), kPrintLabels)) << run.Row("menu", 1);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("menu")), ExpectedArea({}, 320, 180)), "");
}

TEST(PrintMenu, ShowsItsLabelsFromPAndFromTheDiskMenuAndEscLeavesIt) {
  const PaintRun run = RunPaint(kPastTitle + "P <snap quick> <Esc> <snap left> / D P <snap disk> X");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(ShowsMenu(run.Row("quick", 1), kPrintLabels)) << run.Row("quick", 1);
  EXPECT_EQ(Trimmed(run.Row("left", 1)), kStatus + "Move");
  EXPECT_TRUE(ShowsMenu(run.Row("disk", 1), kPrintLabels)) << run.Row("disk", 1);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 320, 180)), "");
}

TEST(PrintMenu, FormFeedIsOneByteAndAnUnknownPrinterPrintsNothing) {
  const PaintRun run = RunPaint(kPastTitle + "P P L F X", {kToFile}, PatternFileOf('x'));
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File(kPrinterFile), "\f");
}

struct TypeCase {
  const char* name;
  std::string key;
  std::string label;   // characters 1-29 afterwards, unpadded
  std::string header;  // of the landscape bands printed afterwards; empty: nothing printed
};

class PrinterType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PrinterType, ChangesOnlyTheLabelWhichIsSavedAtQuit) {
  const TypeCase& c = GetParam();
  // A label that selects no printer, odd characters 30-32 and tiles of its own.
  std::string settings = "Xerox of a label, 29 of them.";
  ASSERT_EQ(settings.size(), 29u);
  settings += "3Q\xb0";
  std::string tiles;
  for (int i = 0; i < 20 * 32; ++i) tiles += static_cast<char>(i * 7 + 1);
  const PaintRun run = RunPaint(kPastTitle + "P C <snap type> " + c.key + " <snap back> L " + kHold + "X X n y",
                                {kToFile}, {{"KALMOTH.PAT", settings + tiles}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(ShowsMenu(run.Row("type", 1), kTypeLabels)) << run.Row("type", 1);
  EXPECT_TRUE(ShowsMenu(run.Row("back", 1), kPrintLabels)) << run.Row("back", 1);
  std::string label = c.label;
  label.resize(29, ' ');
  EXPECT_EQ(run.File("KALMOTH.PAT"), label + "3Q\xb0" + tiles);
  // The new type is the one the next dump uses.
  const std::string stream = run.File(kPrinterFile);
  EXPECT_EQ(stream.size() < 10 ? "" : stream.substr(5, 5), c.header);
}

INSTANTIATE_TEST_SUITE_P(Table, PrinterType,
                         ::testing::Values(TypeCase{"NinePin", "9", "9 PIN", k9Landscape.header},
                                           TypeCase{"TwentyFourPin", "2", "24 PIN", k24Landscape.header},
                                           TypeCase{"Exit", "x", "Xerox of a label, 29 of them.", ""},
                                           TypeCase{"EscIsExit", "<Esc>", "Xerox of a label, 29 of them.", ""}),
                         CaseName<TypeCase>);

}  // namespace
}  // namespace paint_test
