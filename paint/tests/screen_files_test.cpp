// Saving and loading pictures: S and L on the whole drawing area, Q and I on a
// picked one, the names a save takes, damaged files refused before the screen
// changes, the quit sequence's save and the menu items that reach them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "media/screen_file.h"
#include "paint_run.h"
#include "surface/surface.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kNamePrompt = "File Name (Strike [ENTER] without typing name to exit): ";
const std::string kBlockCursor = "\xE2\x96\x88";  // the field cursor, read back as a full block
using surface::kHeight;
using surface::kWidth;
constexpr int kStartPenX = 320;
constexpr int kStartPenY = 180;

using Page = std::vector<uint8_t>;  // 640 x 350 attributes
using Record = std::array<int, 4>;

uint8_t& At(Page& page, int x, int y) { return page[static_cast<size_t>(y) * kWidth + x]; }
uint8_t At(const Page& page, int x, int y) { return page[static_cast<size_t>(y) * kWidth + x]; }

// A busy picture below the status line: runs of every length and colour.
Page Noise(uint32_t seed) {
  Page page(static_cast<size_t>(kWidth) * kHeight, 0);
  uint8_t attr = 0;
  for (int y = 8; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 == 0) attr = static_cast<uint8_t>((seed >> 20) % 16);
      At(page, x, y) = attr;
    }
  }
  return page;
}

// The picture file the shared writer makes of a rectangle of the page.
std::string FileOf(const Page& page, const media::ScreenRect& area) {
  surface::Surface s;
  surface::InitSurface(s);
  s.pages[0] = page;
  const std::vector<uint8_t> bytes = media::EncodeScreenFile(s, area);
  return std::string(bytes.begin(), bytes.end());
}

// Records as they lie in a file: four little-endian 16-bit signed integers each.
std::string RecordBytes(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) {
    for (int v : r) {
      const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    }
  }
  return out;
}

std::set<std::string> PictureFiles(const PaintRun& run) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(run.dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".EGA") names.insert(name);
  }
  return names;
}

// Q saves a part, I imports it elsewhere into a rectangle of the same size:
// that rectangle shows the part exactly and nothing else changes. L and S
// bring a whole-screen file back, row 8 included, and save it as it was.
TEST(ScreenFiles, SavedPartImportedIntoTheSameSizeRestoresEveryPixel) {
  const Page noise = Noise(7);
  const std::string whole = FileOf(noise, media::kDrawingArea);
  const std::string script = kPastTitle +
                             "l <Enter> <snap loaded> s COPY <Enter> "
                             // Save part: pen points (102, 52) and (302, 152); the cursor ends inside.
                             "q <Tab> 102 <Enter> 52 <Enter> <Tab> 302 <Enter> 152 <Enter> PART <Enter> "
                             // Import PART (third of COPY, NOISE, PART): pen positions (400, 180)-(600, 280).
                             "i <Right> <Right> <Enter> <Tab> 402 <Enter> 182 <Enter> <Tab> 602 <Enter> 282 <Enter>";
  const PaintRun run = RunPaint(script, {}, {{"NOISE.EGA", whole}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("loaded")), AreaWithCursor(noise, kStartPenX, kStartPenY)), "");
  EXPECT_TRUE(run.File("COPY.EGA") == whole);
  EXPECT_TRUE(run.File("PART.EGA") == FileOf(noise, {102, 52, 302, 152}));
  Page want = noise;
  for (int y = 0; y <= 100; ++y)
    for (int x = 0; x <= 200; ++x) At(want, 400 + x, 180 + y) = At(noise, 102 + x, 52 + y);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaWithCursor(want, 600, 280)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

TEST(ScreenFiles, HalfSizeFileLoadedWithLIsDrawnInTwoByTwoBlocks) {
  const Page noise = Noise(11);
  const std::string half = FileOf(noise, {0, 8, 319, 178});
  ASSERT_EQ(media::ReadScreenFileHeader(std::vector<uint8_t>(half.begin(), half.end())).height, 171);
  const PaintRun run = RunPaint(kPastTitle + "l <Enter>", {}, {{"HALF.EGA", half}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  Page want(static_cast<size_t>(kWidth) * kHeight, 0);
  for (int y = 8; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) At(want, x, y) = noise[static_cast<size_t>(8 + (y - 8) / 2) * kWidth + x / 2];
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaWithCursor(want, kStartPenX, kStartPenY)), "");
}

struct NameCase {
  const char* name;
  std::string typed;
  std::string message;  // on the status line afterwards; the loop's own when empty
  std::set<std::string> saved;
};

class SaveName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveName, OnlyLettersAndDigitsAreSavedInTheCaseTyped) {
  const NameCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "s <snap prompt> " + c.typed + " <snap after> <Space>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("prompt", 1)), kNamePrompt + kBlockCursor);
  EXPECT_EQ(Trimmed(run.Row("after", 1)), c.message.empty() ? kStatus + "Move" : c.message);
  EXPECT_EQ(PictureFiles(run), c.saved);
}

const std::string kIllegal = "Illegal file name.  Strike any key to exit.";

INSTANTIATE_TEST_SUITE_P(Table, SaveName,
                         ::testing::Values(NameCase{"Blank", "<Space> <Space> <Enter>", "", {}},
                                           NameCase{"BlankInside", "a <Space> b <Enter>", kIllegal, {}},
                                           NameCase{"Point", "a.b <Enter>", kIllegal, {}},
                                           NameCase{"Hyphen", "a-b <Enter>", kIllegal, {}},
                                           NameCase{"NonAsciiLetter", "<chr 130> <Enter>", kIllegal, {}},
                                           NameCase{"KeptInTheCaseTyped", "<Space> Pic1 <Enter>", "", {"Pic1.EGA"}},
                                           NameCase{"EscEndsTheFieldLikeEnter", "Zz9 <Esc>", "", {"Zz9.EGA"}}),
                         CaseName<NameCase>);

// Both corners at one point: Q saves that one pixel (the pen cursor over it
// taken off first); I refuses an area of one pixel and leaves the screen.
TEST(ScreenFiles, OnePixelSaveAndRefusedOnePixelImport) {
  // Draw mode's step right sets (323, 182), under the cursor's centre.
  const PaintRun run =
      RunPaint(kPastTitle +
               "d <Right> q <Space> <Space> ONE <Enter> <snap saved> i <Enter> <Space> <Space> <snap refused> <Space>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(run.File("ONE.EGA") == RecordBytes({{1, 1, 0, 0}, {0, 1, 1, 7}}));
  EXPECT_EQ(Trimmed(run.Row("refused", 1)), "Screen area improperly defined.  Strike any key to continue program ...");
  const std::vector<uint8_t> want = ExpectedArea({{323, 182, 7}}, 321, 180);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("saved")), want), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), want), "");
  // Both commands give the pen mode back.
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
}

// Q picks its corners in Move mode; I in the mode in force, so Draw mode
// draws on the way to the corners of an import.
TEST(ScreenFiles, SavePartPicksInMoveModeAndImportInTheModeInForce) {
  const std::string dot = RecordBytes({{1, 1, 0, 0}, {0, 1, 1, 12}});
  const PaintRun run = RunPaint(
      kPastTitle + "d q 6 <Space> 2 <Space> <Enter> <snap part> i <Enter> <Space> 6 2 <Space>", {}, {{"DOT.EGA", dot}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("part")), ExpectedArea({}, 330, 190)), "");
  // The import area (330, 190)-(340, 200) is cleared and the dot scaled to fill it,
  // over the line drawn to its right edge; the part of the line below it stays.
  std::vector<Dot> dots = DotRow(333, 342, 192, 7);
  for (int y = 193; y <= 202; ++y) dots.push_back({342, y, 7});
  Page want(static_cast<size_t>(kWidth) * kHeight, 0);
  for (const Dot& d : dots) At(want, d.x, d.y) = static_cast<uint8_t>(d.attr);
  for (int y = 190; y <= 200; ++y)
    for (int x = 330; x <= 340; ++x) At(want, x, y) = 12;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaWithCursor(want, 340, 200)), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
}

// A save over a picture with a second name, killed in the middle of copying
// into it, is put back at the next start from the journal in the state folder.
TEST(ScreenFiles, AHardLinkedSaveKilledMidCopyIsPutBackAtTheNextStart) {
  PaintRun run;
  const std::string old_picture(100000, 'o');
  testing_support::WriteWholeFile(run.dir + "/PIC.EGA", old_picture);
  ASSERT_EQ(link((run.dir + "/PIC.EGA").c_str(), (run.dir + "/ALSO.EGA").c_str()), 0);
  // Step 4 of the rewrite is just after the first piece went into the file.
  const testing_support::RunResult killed = testing_support::RunProgram(
      KALMOTH_EXE, run.dir, kPastTitle + "d 6 s PIC <Enter>", {"--state-dir=state", "--fail-file=kill:4"});
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.output;  // as the shell that ran it reports a kill
  ASSERT_NE(run.File("ALSO.EGA"), old_picture) << "the kill tore the file";
  const testing_support::RunResult next =
      testing_support::RunProgram(KALMOTH_EXE, run.dir, kPastTitle, {"--state-dir=state"});
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find("put back " + std::filesystem::canonical(run.dir).string() + "/PIC.EGA"),
            std::string::npos)
      << next.output;
  EXPECT_EQ(run.File("PIC.EGA"), old_picture);
  EXPECT_EQ(run.File("ALSO.EGA"), old_picture);
  EXPECT_TRUE(std::filesystem::is_empty(run.dir + "/state"));
}

// The save stopped at its commit (a folder holds the name) is reported, the
// folder is left as it was, and the program goes on with its picture.
TEST(ScreenFiles, ASaveOntoAFolderIsReportedAndTheProgramGoesOn) {
  PaintRun run;
  std::filesystem::create_directory(run.dir + "/PIC.EGA");
  run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir,
                                           kPastTitle + "d 6 s PIC <Enter> <snap failed> <Space> <snap after>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("failed", 1)),
            "Path/File access error (disk error 75). Strike any key to continue program.");
  EXPECT_EQ(Trimmed(run.Row("after", 1)), kStatus + "Draw");
  EXPECT_TRUE(std::filesystem::is_directory(run.dir + "/PIC.EGA"));
  EXPECT_TRUE(std::filesystem::is_empty(run.dir + "/PIC.EGA"));
}

TEST(ScreenFiles, QuitSequenceSavesTheScreenThroughS) {
  const PaintRun run = RunPaint(kPastTitle + "d 6 x y <snap name> QUIT <Enter> <snap quit> y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("name", 1)), kNamePrompt + kBlockCursor);
  EXPECT_EQ(Trimmed(run.Row("quit", 1)), "Do you want to quit? [ Y / N ]");
  // Ten steps right in Draw mode: pen points 323-332 on row 182, the cursor not saved.
  EXPECT_TRUE(run.File("QUIT.EGA") == RecordBytes({{640, 342, 0, 0}, {323, 175, 333, 7}}));
  EXPECT_TRUE(run.Has("KALMOTH.PAT"));
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  std::string message;  // the checker's, with the hint to strike a key where it fits
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// L and I refuse the file on the status line before anything is cleared or a
// corner asked for; after a key the screen is as it was.
TEST_P(DamagedFile, IsRefusedWithTheScreenLeftAsItWas) {
  const DamagedCase& c = GetParam();
  const PaintRun run =
      RunPaint(kPastTitle + "d 66 m <snap before> l <Enter> <snap load> <Space> i <Enter> <snap import> <Space>", {},
               {{"BAD.EGA", c.bytes}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("load", 1)), c.message);
  EXPECT_EQ(Trimmed(run.Row("import", 1)), c.message);
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("load")), AreaOf(run.Pixels("before"))), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaOf(run.Pixels("before"))), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

// Good records first, so that a reader drawing as it reads would have drawn them.
std::vector<Record> GoodRowsThen(const Record& bad) {
  std::vector<Record> records = {{640, 342, 0, 0}};
  for (int row = 1; row <= 300; ++row) records.push_back({0, row, 640, 1 + row % 15});
  records.push_back(bad);
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(DamagedCase{"ShorterThanAHeader", std::string("\x80\x02\x56", 3),
                                  "Not a picture file: shorter than its 8-byte header.  Strike any key."},
                      DamagedCase{"WidthZero", RecordBytes({{0, 342, 0, 0}, {0, 1, 1, 7}}),
                                  "Damaged picture: a size of 0 x 342 cannot be drawn.  Strike any key."},
                      DamagedCase{"HeightNegative", RecordBytes({{640, -342, 0, 0}}),
                                  "Damaged picture: a size of 640 x -342 cannot be drawn.  Strike any key."},
                      DamagedCase{"AttributeOutside", RecordBytes(GoodRowsThen({0, 301, 5, 16})),
                                  "Damaged picture: record 302 has a colour outside 0-15.  Strike any key."},
                      DamagedCase{"RunBeyondTheWidth", RecordBytes(GoodRowsThen({600, 301, 641, 3})),
                                  "Damaged picture: record 302 lies outside the picture.  Strike any key."},
                      DamagedCase{"RowBeyondTheHeight", RecordBytes(GoodRowsThen({0, 343, 1, 3})),
                                  "Damaged picture: record 302 lies outside the picture.  Strike any key."}),
    CaseName<DamagedCase>);

// A file beyond what the file layer reads whole is refused as well, instead
// of the shortage of memory that would end the program.
TEST(ScreenFiles, FileLargerThanAnyPictureIsRefused) {
  PaintRun run;
  testing_support::WriteWholeFile(run.dir + "/HUGE.EGA", RecordBytes({{640, 342, 0, 0}}));
  std::filesystem::resize_file(run.dir + "/HUGE.EGA", surface::kMaxWholeFileBytes + 8);
  run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, kPastTitle + "l <Enter> <snap refused> <Space>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("refused", 1)), "Not a picture file: more than 64 MB.  Strike any key.");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, kStartPenX, kStartPenY)), "");
}

struct MenuCase {
  const char* name;
  std::string keys;
  int column;
  std::string text;  // on row 1 from that column
};

class FileMenuItem : public ::testing::TestWithParam<MenuCase> {};

// Each menu item of these commands is the same as its quick key.
TEST_P(FileMenuItem, ReachesItsCommand) {
  const MenuCase& c = GetParam();
  const std::string two_files = RecordBytes({{640, 342, 0, 0}});
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap menu>", {}, {{"A.EGA", two_files}, {"B.EGA", two_files}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::u32string row = Cells(run.Row("menu", 1));
  const std::u32string text = Cells(c.text);
  ASSERT_GE(row.size(), static_cast<size_t>(c.column - 1) + text.size());
  EXPECT_TRUE(row.substr(static_cast<size_t>(c.column - 1), text.size()) == text) << run.Row("menu", 1);
}

const std::string kCornerPrompt = "Hit [SPACEBAR] to set upper left corner or [ESC] to exit.";

INSTANTIATE_TEST_SUITE_P(Table, FileMenuItem,
                         ::testing::Values(MenuCase{"LoadListsThePictures", "/ d l", 16, "B       .EGA   "},
                                           MenuCase{"LoadAsksNoCorners", "/ d l <Enter>", 1, kStatus + "Move"},
                                           MenuCase{"ImportAsksForCorners", "/ d i <Enter>", 1, kCornerPrompt},
                                           MenuCase{"SaveAsksForTheName", "/ d s", 1, kNamePrompt},
                                           MenuCase{"ExportAsksForCornersThenTheName", "/ d e <Space> <Space>", 1,
                                                    kNamePrompt},
                                           MenuCase{"ClipboardShowsItsMenu", "/ e c", 12, "   Paste      eXit    "},
                                           MenuCase{"MoveImageAsksToPickUp", "/ e m <Space> <Space>", 1,
                                                    "Hit [SPACEBAR] to pick up or [ESC] to exit."}),
                         CaseName<MenuCase>);

}  // namespace
}  // namespace paint_test
