// The file chooser, through Load the Screen: the five-slot window and its
// scrolling, the 200-entry limit, Tab and a typed name, Esc, and every
// message; it reads the directory itself and leaves it as it found it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

constexpr std::array<int, 5> kSlotColumns = {1, 16, 31, 46, 61};

// A whole-screen picture of one pixel of attribute 14 at (x, 8), so that a
// loaded file can be told by where that pixel is.
std::string MarkerPicture(int x) {
  const std::array<int, 8> fields = {640, 342, 0, 0, x, 1, x + 1, 14};
  std::string out;
  for (int v : fields) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
  return out;
}

// The x of the marker pixel on row 8, or -1 when there is none.
int MarkerAt(const PaintRun& run, const std::string& snap) {
  const std::vector<uint8_t> page = run.Pixels(snap);
  if (page.empty()) return -2;
  for (int x = 0; x < 640; ++x) {
    if (page[static_cast<size_t>(8 * 640 + x)] == 14) return x;
  }
  return -1;
}

// Whether the highlight (solid attribute 7, put with XOR) lies over the slot:
// the entry's second cell is blank for one-letter names, so it reads all 7.
bool Highlighted(const std::vector<uint8_t>& page, int slot) {
  const int left = 8 * kSlotColumns[static_cast<size_t>(slot - 1)];
  for (int y = 0; y < 8; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (page[static_cast<size_t>(y * 640 + x)] != 7) return false;
    }
  }
  return true;
}

// The window in short: the first letter of each slot's entry, '*' for the
// slot under the highlight, ' ' for a slot in no use.
std::string Window(const PaintRun& run, const std::string& snap) {
  const std::vector<uint8_t> page = run.Pixels(snap);
  const std::u32string row = Cells(run.Row(snap, 1));
  if (page.empty() || row.size() < 80) return "no snapshot " + snap;
  std::string out;
  for (int slot = 1; slot <= 5; ++slot) {
    const char32_t first = row[static_cast<size_t>(kSlotColumns[static_cast<size_t>(slot - 1)] - 1)];
    out += Highlighted(page, slot) ? '*' : static_cast<char>(first);
  }
  return out;
}

// Everything in the folder but what the test harness put there.
std::set<std::string> FolderContents(const PaintRun& run) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(run.dir)) {
    const std::string name = e.path().filename().string();
    if (name != "script.keys" && name != "snaps") names.insert(name);
  }
  return names;
}

Files Letters(const std::string& letters) {
  Files files;
  for (size_t i = 0; i < letters.size(); ++i)
    files.push_back({std::string(1, letters[i]) + ".EGA", MarkerPicture(10 * static_cast<int>(i + 1))});
  return files;
}

// Three files among names no 8.3 listing shows: the highlight stops at both
// ends, a "?" pause leaves the list as it was, Enter loads the entry.
TEST(FileChooser, ThreeFilesKeepTheHighlightWithinTheList) {
  Files files = Letters("ABC");
  files.push_back({"toolongname.EGA", MarkerPicture(300)});
  files.push_back({"two.dots.EGA", MarkerPicture(301)});
  files.push_back({"NOTES.TXT", "text"});
  const PaintRun run = RunPaint(kPastTitle +
                                    "l <snap start> <Left> <snap left> <Right> <Right> <Right> <snap right> "
                                    "<Left> ? <Left> <snap paused> <Right> <Enter>",
                                {}, files);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Window(run, "start"), "*BC  ");
  EXPECT_EQ(run.Row("right", 1).substr(0, 30), "A       .EGA   B       .EGA   ");
  EXPECT_EQ(Window(run, "left"), "*BC  ");
  EXPECT_EQ(Window(run, "right"), "AB*  ");
  EXPECT_EQ(Window(run, "paused"), "*BC  ");
  EXPECT_EQ(MarkerAt(run, "end"), 20);  // B
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  EXPECT_EQ(FolderContents(run),
            (std::set<std::string>{"A.EGA", "B.EGA", "C.EGA", "NOTES.TXT", "toolongname.EGA", "two.dots.EGA"}));
}

TEST(FileChooser, EightFilesScrollBothWays) {
  std::string keys = "l <snap s0> ";
  keys += "<Right> <Right> <Right> <Right> <snap r4> <Right> <snap r5> <Right> <snap r6> ";
  keys += "<Left> <Left> <Left> <Left> <snap l4> <Left> <snap l5> <Left> <snap l6> <Left> <snap l7> ";
  keys += "<Right> <Right> <Enter>";
  const PaintRun run = RunPaint(kPastTitle + keys, {}, Letters("ABCDEFGH"));
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<std::pair<std::string, std::string>> windows = {
      {"s0", "*BCDE"}, {"r4", "ABCD*"}, {"r5", "BCDE*"}, {"r6", "CDEF*"},
      {"l4", "*DEFG"}, {"l5", "*CDEF"}, {"l6", "*BCDE"}, {"l7", "*BCDE"},
  };
  for (const auto& [snap, window] : windows) EXPECT_EQ(Window(run, snap), window) << snap;
  EXPECT_EQ(MarkerAt(run, "end"), 30);  // C, the third slot of A-E
}

// At most 200 entries, in the order of their names.
TEST(FileChooser, OffersTheFirstTwoHundredFiles) {
  Files files;
  for (int k = 201; k >= 1; --k) {
    const std::string number = std::to_string(1000 + k).substr(1);
    files.push_back({"F" + number + ".EGA", MarkerPicture(k)});
  }
  std::string keys = "l ";
  for (int k = 0; k < 210; ++k) keys += "<Right> ";
  const PaintRun run = RunPaint(kPastTitle + keys + "<snap last> <Enter>", {}, files);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("last", 1).substr(0, 60), "F196    .EGA   F197    .EGA   F198    .EGA   F199    .EGA   ");
  EXPECT_EQ(MarkerAt(run, "end"), 200);
}

struct ChoiceCase {
  const char* name;
  Files files;
  std::string keys;     // after "l"
  std::string message;  // on the status line afterwards; the loop's own when empty
  int marker;           // x of the picture loaded at the end, -1 for none
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

// What the chooser hands back shows in what the load does; a message waits
// for a key. Nothing is ever created or removed.
TEST_P(Choice, GivesTheFileOrTheMessage) {
  const ChoiceCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "l " + c.keys + " <snap after> <Space>", {}, c.files);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("after", 1)), c.message.empty() ? kStatus + "Move" : c.message);
  EXPECT_EQ(MarkerAt(run, "end"), c.marker);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  std::set<std::string> given;
  for (const auto& file : c.files) given.insert(file.first);
  EXPECT_EQ(FolderContents(run), given);
}

const Files kPicAndEmpty = {{"A.EGA", MarkerPicture(10)}, {"pic.ega", MarkerPicture(77)}, {"EMPTY.EGA", ""}};
const std::string kMissing = "The file you specified does not exist.  Strike any key to continue.";

INSTANTIATE_TEST_SUITE_P(
    Table, Choice,
    ::testing::Values(
        ChoiceCase{"TypedNameInAnyCase", kPicAndEmpty, "<Tab> pIc <Enter>", "", 77},
        ChoiceCase{"TabThenEnterWithNothingTyped", kPicAndEmpty, "<Tab> <Enter>", "", -1},
        ChoiceCase{"TypedNameWithAHyphen", kPicAndEmpty, "<Tab> a-b <Enter>",
                   "Illegal file name.  Strike any key to continue.", -1},
        ChoiceCase{"TypedNameMissing", kPicAndEmpty, "<Tab> nosuch <Enter>", kMissing, -1},
        ChoiceCase{"TypedEmptyFileIsMissingAndStays", kPicAndEmpty, "<Tab> empty <Enter>", kMissing, -1},
        ChoiceCase{"ChosenEmptyFileIsMissingAndStays", kPicAndEmpty, "<Right> <Enter>", kMissing, -1},
        ChoiceCase{
            "NoFiles", {{"NOTES.TXT", "text"}}, "", "No files are available.  Strike any key to continue program.", -1},
        // Esc leaves nothing set: the next load chooses as usual.
        ChoiceCase{"EscThenLoadAgain", kPicAndEmpty, "<Esc> <snap esc> l <Right> <Right> <Enter>", "", 77}),
    CaseName<ChoiceCase>);

TEST(FileChooser, TabAsksForTheName) {
  const PaintRun run = RunPaint(kPastTitle + "l <Tab> <snap typing> pic <snap typed> <Esc>", {}, kPicAndEmpty);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("typing", 1)), "Type in name of file to retrieve: \xE2\x96\x88");
  EXPECT_EQ(Trimmed(run.Row("typed", 1)), "Type in name of file to retrieve: pic\xE2\x96\x88");
  EXPECT_EQ(MarkerAt(run, "end"), 77);
}

}  // namespace
}  // namespace paint_test
