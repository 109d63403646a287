// Start-up with and without a macro, the command loop's status line, the quit
// questions and the pattern file they write.
#include <gtest/gtest.h>

#include <set>

#include "paint/fill/pattern_set.h"
#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// Records are 32 bytes and counted from 1, so record 2 starts at byte 32 and record 21 ends at
// byte 672. A start beyond the end of the string makes substr throw, which is why callers assert
// the file size first.
std::string Record(const std::string& file, int record) {
  return file.substr(static_cast<size_t>(record - 1) * 32, 32);
}

// The 32 bytes of a default tile as they stand in the pattern file. Tile n belongs in record n +
// 1, because record 1 is the header.
std::string TileBytes(int number) {
  const paint::Tile tile = paint::DefaultTile(number);
  return std::string(tile.begin(), tile.end());
}

TEST(StartUp, TitleScreenWaitsForAKeyThenShowsTheGraphicsPage) {
  const PaintRun run = RunPaint("<snap title> <Space> <snap loop>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<std::string> title = run.Text("title");
  // Asserted, not merely expected, because the rows are indexed below; title[6] is the seventh row
  // of the text screen.
  ASSERT_EQ(title.size(), 25u);
  EXPECT_EQ(Trimmed(title[6]), "        ╔═════════════════════╗");
  EXPECT_EQ(Trimmed(title[7]), "        ║ KALMOTH PICTURE KIT ║");
  EXPECT_EQ(Trimmed(title[8]), "        ╚═════════════════════╝");
  EXPECT_EQ(Trimmed(title[10]), "              Version 4.2");
  EXPECT_EQ(Trimmed(title[19]), "     Strike any key to continue...");
  EXPECT_EQ(Trimmed(run.Row("loop", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("loop")), ExpectedArea({}, 320, 180)), "");
}

// An extended key is a NUL followed by its code, here 77 for Right. The NULs are added as single
// characters because a plain literal would be cut at the first one.
TEST(StartUp, CommandLineMacroSkipsTheTitleAndPlaysFromTheFirstKey) {
  // "D", Right, Right: Draw mode and two pixels right of the pen point.
  const std::string macro = std::string("D") + '\0' + char(77) + '\0' + char(77);
  const PaintRun run = RunPaint("<snap first> <Right>", {"DEMO.MAC"}, {{"DEMO.MAC", macro}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("first", 1)), kStatus + "Draw");
  // The pen goes from 320 to 322 while the dots lie at 323 and 324 in row 182: a dot is expected
  // two pixels right of and two below the pen position given to ExpectedArea.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("first")), ExpectedArea(DotRow(323, 324, 182, 7), 322, 180)), "");
  // The next key comes from the keyboard.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea(DotRow(323, 325, 182, 7), 323, 180)), "");
}

// A mistyped macro name would otherwise start a program that plays nothing.
TEST(StartUp, MissingMacroIsNamedBeforeTheProgramStartsAndIsNotCreated) {
  const PaintRun run = RunPaint("<snap first>", {"NOFILE.MAC"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, "kalmoth: no macro file NOFILE.MAC\n");
  // No snapshot means the script never got as far as its first step.
  EXPECT_FALSE(run.Has("snaps/first.txt"));
  EXPECT_FALSE(run.Has("NOFILE.MAC"));
}

// Draw is on again before the keys that must do nothing, so a stray pen movement would show up as
// a dot as well as a shifted cursor.
TEST(CommandLoop, ModeLettersInEitherCaseAndOtherKeysDoNothing) {
  const PaintRun run = RunPaint(kPastTitle + "d <snap d> E <snap e> m <snap m> D 5 0 <F2> + <snap other>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("d", 1)), kStatus + "Draw");
  // Compares just the 31 status characters and the five of "Erase", so anything further along the
  // row is left out of the check.
  EXPECT_EQ(run.Row("e", 1).substr(0, 36), kStatus + "Erase");
  EXPECT_EQ(Trimmed(run.Row("m", 1)), kStatus + "Move");
  EXPECT_EQ(Trimmed(run.Row("other", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("other")), ExpectedArea({}, 320, 180)), "");
}

TEST(CommandLoop, OddKeysInTheLoopFieldsAndMenusChangeNothingAndNeverCrash) {
  std::string extended;
  for (int code = 0; code < 256; ++code) {
    // Pen keys move the pen; every other extended key must be ignored.
    if (code != 71 && code != 72 && code != 73 && code != 75 && code != 77 && code != 79 && code != 80 && code != 81 &&
        code != 117 && code != 118 && code != 119 && code != 132) {
      extended += "<nul " + std::to_string(code) + "> ";
    }
  }
  // Enter (13) and Esc (27) are left out because they would complete a field or open and close the
  // menu, putting the rest of the script out of step.
  std::string controls;
  for (int code = 1; code < 32; ++code) {
    if (code != 13 && code != 27) controls += "<chr " + std::to_string(code) + "> ";
  }
  for (int code = 127; code < 256; ++code) controls += "<chr " + std::to_string(code) + "> ";
  // The same keys go to the loop, to the fields opened by the colon and to the menu opened by Esc.
  // Del clears a field before 102 is typed, so leftovers from the odd keys cannot alter the
  // number.
  const std::string script = kPastTitle + extended + controls + "<snap loop> : " + extended + controls +
                             "<Del> 102 <Enter> " + extended + "<Del> 102 <Enter> <Esc> " + extended + controls +
                             "<Esc> <snap menu>";
  const PaintRun run = RunPaint(script);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("loop", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("loop")), ExpectedArea({}, 320, 180)), "");
  EXPECT_EQ(Trimmed(run.Row("menu", 1)), kStatus + "Move");
  // 102 typed in both fields puts the pen at 100, 100, the same difference of two as between dots
  // and pen in the macro test.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("menu")), ExpectedArea({}, 100, 100)), "");
}

// One pair of answers in script notation; save_answer may hold several keys, since a yes also has
// to get past the file name prompt.
struct QuitCase {
  const char* name;
  const char* save_answer;
  const char* quit_answer;
  bool quits;
};

class QuitQuestions : public ::testing::TestWithParam<QuitCase> {};

// Draw is switched on before x so that a return to Move can be told from a mode simply left alone.
// The pattern file serves as the sign that the program really quit.
TEST_P(QuitQuestions, YesIsYOrLowerYOrF3) {
  const QuitCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "d x <snap save> " + c.save_answer + " <snap quit> " + c.quit_answer);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("save", 1)), "Do you want to save this screen before you quit?");
  // Padded to 78 characters, the quit question covers the save question whole.
  EXPECT_EQ(Trimmed(run.Row("quit", 1)), "Do you want to quit? [ Y / N ]");
  EXPECT_EQ(run.Has("KALMOTH.PAT"), c.quits);
  // Declining goes back to the loop in Move mode, although Draw was on.
  if (!c.quits) {
    EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, QuitQuestions,
                         // A yes to saving asks for the file name; Enter without one saves nothing.
                         ::testing::Values(QuitCase{"LowerY", "n", "y", true}, QuitCase{"UpperY", "<Esc>", "Y", true},
                                           QuitCase{"F3", "<F3> <Enter>", "<F3>", true},
                                           QuitCase{"NoAfterSaving", "y <Enter>", "n", false},
                                           QuitCase{"EscIsNo", "Y <Enter>", "<Esc>", false},
                                           QuitCase{"OtherFunctionKeyIsNo", "n", "<F2>", false},
                                           QuitCase{"EnterIsNo", "n", "<Enter>", false}),
                         CaseName<QuitCase>);

// Quits from the loop: x asks, n declines saving the screen, y confirms.
const std::string kQuit = kPastTitle + "x n y";

TEST(PatternFile, MissingFileIsWrittenWithTheDefaultsAtQuit) {
  const PaintRun run = RunPaint(kQuit);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string file = run.File("KALMOTH.PAT");
  // 21 records of 32 bytes: the header and 20 tiles.
  ASSERT_EQ(file.size(), 672u);
  EXPECT_EQ(Record(file, 1), "9 PIN" + std::string(24, ' ') + "7PC");
  for (int t = 1; t <= 20; ++t) EXPECT_EQ(Record(file, t + 1), TileBytes(t)) << "tile " << t;
}

TEST(PatternFile, DefaultTilesAreDistinctAndColourful) {
  std::set<std::string> tiles;
  std::set<int> colours;
  for (int t = 1; t <= 20; ++t) {
    const paint::Tile tile = paint::DefaultTile(t);
    tiles.insert(std::string(tile.begin(), tile.end()));
    std::set<int> own;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        int attr = 0;
        // A tile holds four bytes per row, one for each colour plane, with the leftmost pixel in
        // the top bit. For row 0, column 0, top bits set in tile[1] and tile[2] alone give 2 + 4 =
        // attribute 6.
        for (int plane = 0; plane < 4; ++plane) attr |= (tile[r * 4 + plane] >> (7 - c) & 1) << plane;
        own.insert(attr);
      }
    }
    EXPECT_GE(own.size(), 2u) << "tile " << t << " is a plain colour";
    colours.insert(own.begin(), own.end());
  }
  EXPECT_EQ(tiles.size(), 20u);
  EXPECT_GE(colours.size(), 12u);
}

// Bytes no default would give: every record differs from its default.
std::string CustomFile(char border_digit) {
  // The text and blanks fill 29 characters, which puts the border digit at offset 29 and makes the
  // header exactly 32 bytes.
  std::string file = "24 PIN" + std::string(23, ' ') + border_digit + "CP";
  for (int t = 1; t <= 20; ++t) {
    // The mask wraps values past 255: tile 7 starts with 259, stored as 3. No byte repeats within
    // a record and no two records start alike, so shifted or swapped data would fail the
    // comparison.
    for (int i = 0; i < 32; ++i) file += static_cast<char>((t * 37 + i * 11) & 0xFF);
  }
  return file;
}

// The header must survive too, including its "24 PIN" and "CP", which differ from what a default
// file holds.
TEST(PatternFile, ExistingFileIsUsedAndWrittenBackUnchanged) {
  for (const char digit : {'0', '7'}) {
    const std::string before = CustomFile(digit);
    const PaintRun run = RunPaint(kQuit, {}, {{"KALMOTH.PAT", before}});
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(run.File("KALMOTH.PAT"), before) << "border digit " << digit;
  }
}

TEST(PatternFile, NonDigitBorderIsWrittenAsZero) {
  std::string want = CustomFile('Z');
  // Offset 29 is the border digit; every other byte must come back as it was.
  want[29] = '0';
  const PaintRun run = RunPaint(kQuit, {}, {{"KALMOTH.PAT", CustomFile('Z')}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("KALMOTH.PAT"), want);
}

// The 106 bytes are the header, tiles 1 and 2, and ten bytes of tile 3.
TEST(PatternFile, ShortFileKeepsWhatItHoldsAndFillsInDefaults) {
  // Three whole records and part of a fourth, which counts as missing.
  const std::string before = CustomFile('0').substr(0, 3 * 32 + 10);
  const PaintRun run = RunPaint(kQuit, {}, {{"kalmoth.pat", before}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string file = run.File("kalmoth.pat");
  ASSERT_EQ(file.size(), 672u);
  EXPECT_EQ(file.substr(0, 96), before.substr(0, 96));
  // Tile 3 is expected entirely from the defaults, with none of its ten stored bytes kept.
  for (int t = 3; t <= 20; ++t) EXPECT_EQ(Record(file, t + 1), TileBytes(t)) << "tile " << t;
}

TEST(PatternFile, NotWrittenWhenTheRunEndsWithoutQuitting) {
  // Cut to 100 bytes on purpose: a rewrite would fill the file up to 672 bytes, so an unchanged
  // file proves that declining to quit wrote nothing.
  const std::string before = CustomFile('7').substr(0, 100);
  // The script runs out while still drawing, without x ever being pressed.
  const PaintRun run = RunPaint(kPastTitle + "d 666");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_FALSE(run.Has("KALMOTH.PAT"));
  const PaintRun kept = RunPaint(kPastTitle + "x n n", {}, {{"KALMOTH.PAT", before}});
  EXPECT_EQ(kept.File("KALMOTH.PAT"), before);
}

}  // namespace
}  // namespace paint_test
