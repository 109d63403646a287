// Whole-program runs of rondely's text printing through the headless front
// end: a text loaded from the command line, main-menu P, then the printer
// bytes, files and screens it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/band_encoder.h"
#include "media/screen_file.h"
#include "surface/cp437.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

using media::PrinterPins;
using media::PrintOrientation;

const char kLineDrawingSettings[] = "7\r\n0\r\n7\r\n0\r\n0\r\n\"Y\"\r\n25\r\n";
const char kErrorMessage[] = "Error accessing output.  Strike [Esc] to exit, any other key to continue.";

std::string DosText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

void PutWord(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

// A whole-screen picture file: header 640 x 342, then runs {StartX, Row, EndX, Attribute}.
std::string PictureFile(const std::vector<media::ScreenFileRun>& runs) {
  std::string out;
  for (const int v : {640, 342, 0, 0}) PutWord(out, v);
  for (const auto& r : runs)
    for (const int v : {r.start_x, r.row, r.end_x, r.attribute}) PutWord(out, v);
  return out;
}

// Row 1 (page row 8) x 0-9; x 20 on rows 3, 4 and 6 (page rows 10, 11, 13),
// which in the first 9-pin portrait band (rows 6-13) makes the byte 13; a
// coloured bar further down.
const std::vector<media::ScreenFileRun> kPictureRuns = {
    {0, 1, 10, 15}, {20, 3, 21, 9}, {20, 4, 21, 2}, {20, 6, 21, 1}, {100, 200, 540, 4},
};

// What the band encoder gives for the picture drawn into the drawing area:
// set-up, each band as a line, reset. With `last_band` the dump was stopped
// with Esc inside that band, which then goes out as an empty line.
std::string ExpectedDump(const std::string& file, PrinterPins pins, PrintOrientation orientation, int last_band = -1) {
  surface::Surface page;
  surface::InitSurface(page);
  surface::SetScreenMode(page, surface::Mode::Graphics, 0, 0);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  EXPECT_TRUE(media::DrawScreenFile(page, bytes, media::kDrawingArea));
  std::string out(media::kDumpSetUp);
  std::string band;
  const int bands = media::BandCount(orientation);
  for (int k = 0; k < bands; ++k) {
    if (k == last_band) {
      out += "\r\n";  // the band stopped with Esc goes out empty
      break;
    }
    EXPECT_TRUE(media::BuildBand(page, pins, orientation, k, band));
    out += band + "\r\n";
  }
  return out + std::string(media::kDumpReset);
}

class PrintRun : public ::testing::Test {
 protected:
  // Runs the editor on doc.txt holding `lines`, with the printer on lpt.prn.
  void RunOn(const std::vector<std::string>& lines, const std::string& keys, std::vector<std::string> extra = {}) {
    Put("doc.txt", DosText(lines));
    std::vector<std::string> args = {"--printer=lpt.prn"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("doc.txt");
    const testing_support::RunResult r = testing_support::RunProgram(RONDELY_EXE, dir, keys, args);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string File(const std::string& name) const { return testing_support::ReadWholeFile(dir + "/" + name); }
  void Put(const std::string& name, const std::string& bytes) const {
    testing_support::WriteWholeFile(dir + "/" + name, bytes);
  }
  bool Exists(const std::string& name) const { return testing_support::PathExists(dir + "/" + name); }
  void Remove(const std::string& name) const { std::remove((dir + "/" + name).c_str()); }
  // `utf8` at (row, col) of snapshot `snap`.
  void ExpectAt(const std::string& snap, int row, int col, const std::string& utf8) const {
    const auto rows = testing_support::SnapshotText(dir, snap);
    ASSERT_GE(rows.size(), static_cast<size_t>(row)) << snap;
    const std::string text = surface::Utf8ToCp437(rows[static_cast<size_t>(row - 1)]);
    const std::string want = surface::Utf8ToCp437(utf8);
    EXPECT_EQ(text.substr(static_cast<size_t>(col - 1), want.size()), want) << snap << " row " << row;
  }

  testing_support::ScratchFolder folder{"rondely-print"};
  const std::string dir = folder.path;
};

// ---------------------------------------------------------------- text lines

TEST_F(PrintRun, LinesGoOutByteExactToThePrinterAndToAFile) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // CP437, as loaded
    bool line_drawing;
    bool to_file;
    std::string want;
  };
  const auto cp = [](const std::string& utf8) { return surface::Utf8ToCp437(utf8); };
  const std::string box = cp("╔══╗ ─│┼ █");
  const Case cases[] = {
      {"form feed, escape and trailing blanks; a blank last line is not sent",
       {"a\fb\x1B  ", "", "end   ", ""},
       false,
       false,
       "a\fb\x1B\r\n\r\nend\r\n"},
      {"the same to a file, which replaces the old one",
       {"a\fb\x1B  ", "", "end   ", ""},
       false,
       true,
       "a\fb\x1B\r\n\r\nend\r\n"},
      {"line drawing off: the bars alternate and start again on every line",
       {box, cp("║║║"), cp("║"), cp("x║y")},
       false,
       false,
       "#==# -|+ @\r\n[][\r\n[\r\nx[y\r\n"},
      {"line drawing on: sent unchanged", {box, cp("║║║")}, true, false, box + "\r\n\xBA\xBA\xBA\r\n"},
      {"a picture line in a file is text, translated like any other",
       {cp("~~pic.ega/h/l ║")},
       false,
       true,
       "~~pic.ega/h/l [\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remove("lpt.prn");
    Remove("rondely.cnf");
    if (c.line_drawing) Put("rondely.cnf", kLineDrawingSettings);
    Put("out.txt", "an older and longer file\r\nof two lines\r\n");
    RunOn(c.lines, c.to_file ? "P F out.txt <Enter>" : "P P");
    if (c.to_file) {
      EXPECT_EQ(File("out.txt"), c.want);
      EXPECT_FALSE(Exists("lpt.prn"));
    } else {
      EXPECT_EQ(File("lpt.prn"), c.want);
    }
  }
}

TEST_F(PrintRun, AnEmptyBufferPrintsOneEmptyLine) {
  const testing_support::RunResult r =
      testing_support::RunProgram(RONDELY_EXE, dir, "<Space> P P", {"--printer=lpt.prn"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(File("lpt.prn"), "\r\n");
}

TEST_F(PrintRun, ThePrintScreenCountsTheLines) {
  RunOn({"one", "two", "three"}, "P P <snap during> <Esc>");
  // The snapshot is taken at the poll before line 2, where the Esc stops it.
  ExpectAt("during", 4, 24, "╔══════════════════════════════╗");
  ExpectAt("during", 5, 24, "║  Text File Printing Utility  ║");
  ExpectAt("during", 6, 24, "╚══════════════════════════════╝");
  ExpectAt("during", 10, 25, "Strike [Esc] to stop printing.");
  ExpectAt("during", 20, 15, " Printing file.  Please wait.  Line number:   1  ");
  EXPECT_EQ(File("lpt.prn"), "one\r\n");
}

// ---------------------------------------------------------------- pictures

TEST_F(PrintRun, PictureLinesPrintTheBandEncodersBytes) {
  struct Case {
    const char* name;
    std::string line;
    PrinterPins pins;
    PrintOrientation orientation;
    std::string header;  // ESC * m n1 n2 of every band
  };
  const Case cases[] = {
      {"9-pin portrait", "~~PIC.EGA/L/P", PrinterPins::Nine, PrintOrientation::Portrait, "\x1B*\x03\x80\x07"},
      {"24-pin landscape, lower case", "~~pic.ega/h/l", PrinterPins::TwentyFour, PrintOrientation::Landscape,
       std::string("\x1B*\x27\x7C\x05")},
      {"any other letters: 9-pin portrait", "~~pic.ega-x-q", PrinterPins::Nine, PrintOrientation::Portrait,
       "\x1B*\x03\x80\x07"},
  };
  const std::string picture = PictureFile(kPictureRuns);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remove("lpt.prn");
    Put("pic.ega", picture);
    RunOn({"before", c.line, "after"}, "P P");
    const std::string got = File("lpt.prn");
    EXPECT_EQ(got, "before\r\n" + ExpectedDump(picture, c.pins, c.orientation) + "after\r\n");

    // The structure on its own: set-up, every band a header and exactly one line end, reset.
    const std::string set_up = "\x1B\x41\x08";
    ASSERT_EQ(got.compare(8, 3, set_up), 0);
    const size_t band_bytes = static_cast<size_t>(media::BandLength(c.pins, c.orientation));
    const size_t first_band = 8 + set_up.size();
    const int bands = media::BandCount(c.orientation);
    EXPECT_EQ(bands, c.orientation == PrintOrientation::Portrait ? 43 : 80);
    ASSERT_EQ(got.size(), first_band + static_cast<size_t>(bands) * (band_bytes + 2) + 2 + 7);
    for (int k = 0; k < bands; ++k) {
      const size_t at = first_band + static_cast<size_t>(k) * (band_bytes + 2);
      EXPECT_EQ(got.substr(at, 5), c.header) << "band " << k;
      EXPECT_EQ(got.substr(at + band_bytes, 2), "\r\n") << "band " << k;
    }
    EXPECT_EQ(got.substr(got.size() - 9),
              "\x1B\x32"
              "after\r\n");

    // Bytes worked out by hand from the picture.
    const auto byte = [&](int band, size_t offset) {
      return static_cast<uint8_t>(got[first_band + static_cast<size_t>(band) * (band_bytes + 2) + offset]);
    };
    if (c.pins == PrinterPins::Nine) {
      // Band 0 is rows 6-13: row 8 is the third pin (32), three repeats per pixel.
      EXPECT_EQ(byte(0, 5), 32);
      EXPECT_EQ(byte(0, 7), 32);
      // x 20: rows 10, 11 and 13 give 8 + 4 + 1 = 13, sent as 12.
      EXPECT_EQ(byte(0, 5 + 20 * 3), 12);
      EXPECT_EQ(byte(1, 5), 0);
    } else {
      // Band 0 is x 0-7, its last column row 8: all 24 pins, four repeats.
      for (size_t i = band_bytes - 12; i < band_bytes; ++i) EXPECT_EQ(byte(0, i), 255) << i;
      // Band 1 (x 8-15): only x 8 and 9 on row 8, the top six pins.
      EXPECT_EQ(byte(1, band_bytes - 3), 252);
      EXPECT_EQ(byte(1, band_bytes - 2), 0);
      // The 36 blank margin columns.
      EXPECT_EQ(got.substr(first_band + 5, 108), std::string(108, '\0'));
    }
  }
}

TEST_F(PrintRun, AMissingEmptyOrDamagedPictureEndsTheJob) {
  const std::string missing = "The graphics file you defined does not exist.";
  const std::string missing_hint = "        Strike any key to continue ...       ";
  const std::string damaged = "The graphics file you defined is not a valid picture file.";
  const std::string damaged_hint = std::string(14, ' ') + "Strike any key to continue ..." + std::string(14, ' ');
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    std::string message, hint;
  };
  const Case cases[] = {
      {"missing", false, "", missing, missing_hint},
      {"empty", true, "", missing, missing_hint},
      {"a header of width 0", true, std::string(8, '\0'), damaged, damaged_hint},
      {"a run outside the picture", true, PictureFile({{0, 343, 10, 15}}), damaged, damaged_hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remove("lpt.prn");
    Remove("pic.ega");
    if (c.present) Put("pic.ega", c.bytes);
    // The idle lets the poll before line 2 pass, so the snapshot shows the message.
    RunOn({"A", "~~pic.ega/L/P", "B"}, "P P <idle 1> <snap missing> <Space> <snap after>");
    ExpectAt("missing", 12, 18, c.message);
    ExpectAt("missing", 13, 18, c.hint);
    ExpectAt("after", 9, 31, " [E]dit file      ");
    EXPECT_EQ(File("lpt.prn"), "A\r\n");
    // Nothing is created, and an empty file that was there stays.
    EXPECT_EQ(Exists("pic.ega"), c.present);
  }
}

// A device read as a picture would never end: it is refused unread, as a missing file is.
TEST_F(PrintRun, ADeviceNamedAsAPictureIsRefusedUnread) {
  std::filesystem::create_symlink("/dev/zero", dir + "/pic.ega");
  RunOn({"A", "~~pic.ega/L/P", "B"}, "P P <idle 1> <snap missing> <Space> <snap after>");
  ExpectAt("missing", 12, 18, "The graphics file you defined does not exist.");
  ExpectAt("after", 9, 31, " [E]dit file      ");
  EXPECT_EQ(File("lpt.prn"), "A\r\n");
}

// The example of the README: its picture line prints SQUARE.EGA for a 9-pin
// printer in portrait, and every other line as text.
TEST_F(PrintRun, TheExampleTextPrintsItsPicture) {
  const char* root = std::getenv("TEST_SOURCE_DIR");
  const std::string text = testing_support::ReadWholeFile(std::string(root ? root : ".") + "/examples/PICTURE.TXT");
  ASSERT_FALSE(text.empty());
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  const auto picture_line = std::find(lines.begin(), lines.end(), "~~SQUARE.EGA/L/P");
  ASSERT_NE(picture_line, lines.end());
  const std::string picture = PictureFile(kPictureRuns);
  Put("SQUARE.EGA", picture);
  RunOn(lines, "P P");
  std::string want;
  for (auto line = lines.begin(); line != lines.end(); ++line)
    want +=
        line == picture_line ? ExpectedDump(picture, PrinterPins::Nine, PrintOrientation::Portrait) : *line + "\r\n";
  EXPECT_EQ(File("lpt.prn"), want);
}

// ---------------------------------------------------------------- Esc and errors

TEST_F(PrintRun, EscBetweenLinesEndsTheJobAndInsideAPictureEndsThePicture) {
  const std::string picture = PictureFile(kPictureRuns);
  Put("pic.ega", picture);
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int polls_before_esc;
    std::string want;
  };
  const Case cases[] = {
      {"at the poll before line 4", {"L1", "L2", "L3", "L4", "L5"}, 2, "L1\r\nL2\r\nL3\r\n"},
      // Poll 1 is before line 2, the next 640 after each column of band 0.
      {"in band 1 of a picture",
       {"L1", "~~pic.ega/L/P", "L3"},
       1 + 640 + 10,
       "L1\r\n" + ExpectedDump(picture, PrinterPins::Nine, PrintOrientation::Portrait, 1) + "L3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remove("lpt.prn");
    RunOn(c.lines, "P P <idle " + std::to_string(c.polls_before_esc) + "> <Esc>");
    EXPECT_EQ(File("lpt.prn"), c.want);
  }
}

TEST_F(PrintRun, AnErrorOnLineOneStartsAgainUntilEsc) {
  // The printer's folder does not exist, so every try fails. With one line,
  // only a new start can bring the message back.
  RunOn({"L1"}, "P P <snap first> <Space> <snap second> <Esc> <snap after>", {"--printer=nodir/lpt.prn"});
  ExpectAt("first", 1, 2, kErrorMessage);
  ExpectAt("first", 5, 24, "║  Text File Printing Utility  ║");
  // Space started the job again from line 1, which failed again.
  ExpectAt("second", 1, 2, kErrorMessage);
  ExpectAt("second", 5, 24, "║  Text File Printing Utility  ║");
  ExpectAt("after", 9, 31, " [E]dit file      ");
  EXPECT_FALSE(Exists("nodir"));
}

// In a picture the message covers the "PRINTING..." line whole, not from its second column.
TEST_F(PrintRun, APrinterErrorInAPictureShowsTheMessageAlone) {
  Put("pic.ega", PictureFile(kPictureRuns));
  RunOn({"~~pic.ega/L/L"}, "P P <snap failed> <Esc>", {"--printer=nodir/lpt.prn"});
  ExpectAt("failed", 1, 1, std::string(" ") + kErrorMessage);
}

TEST_F(PrintRun, AFileThatCannotBeOpenedEndsTheJobAtOnce) {
  Put("lpt.prn", "");
  RunOn({"L1", "L2"}, "P F nodir/out.txt <Enter> <snap open> <Space> <snap after>");
  ExpectAt("open", 1, 2, kErrorMessage);
  ExpectAt("after", 9, 31, " [E]dit file      ");
  EXPECT_FALSE(Exists("nodir"));
  EXPECT_EQ(File("lpt.prn"), "");
}

TEST_F(PrintRun, AnErrorOnALaterLineGoesOnWithTheNextLine) {
  // The first printer command takes line 1 and goes away, so a later line
  // fails once the pipe is full; the channel then opens the printer again and
  // the second command takes the rest.
  std::vector<std::string> lines;
  std::string all;
  for (int i = 1; i <= 1590; ++i) {
    std::string line = std::to_string(i);
    line += std::string(80 - line.size(), 'x');
    lines.push_back(line);
    all += line + "\r\n";
  }
  const std::string printer =
      "--printer=|if [ -e once ]; then exec cat >> rest.prn; fi; : > once; head -n 1 > first.prn";
  // The hold keeps Esc from the polls between lines: it answers the message.
  RunOn(lines, "P P <idle 100000> <snap failed> <Esc>", {printer});
  ExpectAt("failed", 1, 2, kErrorMessage);
  EXPECT_EQ(File("first.prn"), lines[0] + "\r\n");
  const std::string rest = File("rest.prn");
  ASSERT_FALSE(rest.empty());
  ASSERT_LT(rest.size(), all.size() - lines[0].size() - 2);
  // The rest is whole lines up to the last one: Esc at the message did not stop the job.
  EXPECT_EQ(all.compare(all.size() - rest.size(), rest.size(), rest), 0);
  EXPECT_EQ(all[all.size() - rest.size() - 1], '\n');
}

}  // namespace
