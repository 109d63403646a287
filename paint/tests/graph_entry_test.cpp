// The graph generator's keyboard entry and data files: the count prompts, the
// item, name and grid screens with their keys, and the files typed data are
// saved to and loaded back from.
#include <png.h>

#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

const std::string kItemPrompt = "Type in label names and values. Strike [ESCAPE] when done.";

// The colours of a text-mode snapshot, 0xRRGGBB per pixel.
std::vector<uint32_t> ShownColours(const PaintRun& run, const std::string& snap) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, (run.dir + "/snaps/" + snap + ".png").c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) != 0;
  png_image_free(&image);
  std::vector<uint32_t> rgb;
  for (size_t i = 0; read && i + 2 < bytes.size(); i += 3) {
    rgb.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return rgb;
}

// Whether every pixel of the 8 x 14 cell at (row, col) of an 80 x 25 screen has the colour.
bool CellIs(const std::vector<uint32_t>& rgb, int row, int col, uint32_t colour) {
  if (rgb.size() != 640u * 350u) return false;
  for (int y = 14 * (row - 1); y < 14 * row; ++y) {
    for (int x = 8 * (col - 1); x < 8 * col; ++x) {
      if (rgb[static_cast<size_t>(y * 640 + x)] != colour) return false;
    }
  }
  return true;
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLightGrey = 0xAAAAAA;

TEST(GraphEntry, ItemScreenShowsNumberedFieldsInFieldColoursWithABlockCursor) {
  const PaintRun run = RunPaint(kPastTitle + "g 1 k <snap count> 12 <Enter> <snap items> <Esc> <snap title>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("count", 1)), "Number of Data Items to Chart (1 to 20):");
  const std::vector<std::string> items = run.Text("items");
  ASSERT_EQ(items.size(), 25u);
  EXPECT_EQ(items[0], kItemPrompt + std::string(80 - kItemPrompt.size(), ' '));
  EXPECT_EQ(Trimmed(items[1]), "");
  EXPECT_EQ(items[2], "Label name no.  1" + std::string(17, ' ') + "Value: 0" + std::string(38, ' '));
  EXPECT_EQ(Trimmed(items[13]), "Label name no.  12" + std::string(16, ' ') + "Value: 0");
  EXPECT_EQ(Trimmed(items[14]), "");
  // Fields are black on light grey, the rest light grey on black; the cursor
  // is a full block in the first label cell.
  const std::vector<uint32_t> shown = ShownColours(run, "items");
  EXPECT_TRUE(CellIs(shown, 3, 21, kBlack));
  for (const int col : {22, 32, 43, 53}) EXPECT_TRUE(CellIs(shown, 3, col, kLightGrey)) << col;
  for (const int col : {20, 33, 54}) EXPECT_TRUE(CellIs(shown, 3, col, kBlack)) << col;
  EXPECT_TRUE(CellIs(shown, 14, 32, kLightGrey));
  // The title field follows on row 23, 60 columns in field colours.
  EXPECT_EQ(run.Row("title", 23).substr(0, 16), "Title of graph: ");
  const std::vector<uint32_t> title = ShownColours(run, "title");
  EXPECT_TRUE(CellIs(title, 23, 21, kLightGrey));
  EXPECT_TRUE(CellIs(title, 23, 79, kLightGrey));
  EXPECT_TRUE(CellIs(title, 23, 19, kBlack));
}

// Keys of the item screen for three items; every editing key is used once.
const std::string kTypedItems =
    "Apples <Tab> 12.5 <Enter> "                             // row 1, then Enter to row 2's label
    "Pearsxx <BkSp> <BkSp> <Right> 99 <Del> -3 <Down> "      // Del blanks the value field
    "7 <ShiftTab> Kiwis <Enter> "                            // Enter on the last row stays there
    "<Up> <Up> <Del> Long <Space> label <Space> 12X <Esc> "  // the 12th column is overwritten
    "<Space> <Space> Fruit <Space> 1990 <Space> <Enter> ";   // the title, trimmed
const std::string kTypedItemFile = "\"Fruit 1990\"\r\n\"Long label X\",12.5\r\n\"Pears\",-3\r\n\"Kiwis\",7\r\n";

TEST(GraphEntry, TypedItemsAreSavedThenLoadedAndSavedAgainAlike) {
  const PaintRun run = RunPaint(kPastTitle + "g 1 k 3 <Enter> " + kTypedItems +
                                "s Q1-90 <Enter> <snap refused> FRUIT <Enter> x "
                                "1 d <Tab> fruit <Enter> s COPY <Enter> x x");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("refused", 1).substr(0, 37), "File Name (8 letters, no extension): ");
  EXPECT_FALSE(run.Has("Q1-90.2AX"));
  EXPECT_EQ(run.File("FRUIT.2AX"), kTypedItemFile);
  EXPECT_EQ(run.File("COPY.2AX"), kTypedItemFile);
}

TEST(GraphEntry, EditAllShowsTheItemsAndKeepsThemWhenLeftAtOnce) {
  const PaintRun run =
      RunPaint(kPastTitle + "g 1 d <Tab> FRUIT <Enter> e e <snap shown> <Esc> <snap title> <Enter> s COPY <Enter>", {},
               {{"FRUIT.2AX", kTypedItemFile}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.Row("shown", 3), "Label name no.  1   Long label X  Value: 12.5" + std::string(35, ' '));
  EXPECT_EQ(Trimmed(run.Row("shown", 4)), "Label name no.  2   Pears         Value: -3");
  EXPECT_EQ(Trimmed(run.Row("title", 23)), "Title of graph:    Fruit 1990");
  EXPECT_EQ(run.File("COPY.2AX"), kTypedItemFile);
}

// A value wider than its field is shown so that reading the screen back keeps
// it: whole in the item screen, which reads two columns past the field, and to
// fewer digits in a grid cell.
TEST(GraphEntry, EditAllKeepsValuesWiderThanTheirFields) {
  const std::string items = "\"T\"\r\n\"A\",-1.234568E+36\r\n";
  const std::string grid = "\"T\"\r\n1,2\r\n\"N\"\r\n\"Q1\"\r\n\"Q2\"\r\n12345678\r\n-.1234567\r\n";
  const PaintRun run = RunPaint(kPastTitle +
                                    "g 1 d <Tab> WIDE <Enter> e e <Esc> <Enter> s ITEMS <Enter> x "
                                    "2 d <Tab> WIDE <Enter> e e <Esc> <Esc> <snap cells> <Esc> <Enter> s GRID <Enter>",
                                {}, {{"WIDE.2AX", items}, {"WIDE.3AX", grid}});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("ITEMS.2AX"), items);
  EXPECT_EQ(Trimmed(run.Row("cells", 5)), "N        1.23E+07 -.123457");
  EXPECT_EQ(run.File("GRID.3AX"), "\"T\"\r\n1,2\r\n\"N\"\r\n\"Q1\"\r\n\"Q2\"\r\n1.23E+07\r\n-.123457\r\n");
}

// A 2 x 3 grid: names on their screens, values in the grid with every key of the grid screen.
const std::string kTypedGrid =
    "North <Down> South <Esc> "
    "Q1 <Enter> Q2 <Down> Q3 <Esc> "
    "<snap grid> 10 <Tab> 20 <Tab> 30 <Tab> 99 <Enter> 40 <Right> 50 <Right> 60 "
    "<Home> <Del> 15 <Down> 4 <BkSp> 45 <Up> <Left> <Left> <ShiftTab> <Esc> "
    "Regions <Enter> ";
const std::string kTypedGridFile =
    "\"Regions\"\r\n2,"
    "3\r\n\"North\"\r\n\"South\"\r\n\"Q1\"\r\n\"Q2\"\r\n\"Q3\"\r\n15\r\n20\r\n99\r\n45\r\n50\r\n60\r\n";

TEST(GraphEntry, TypedGridIsSavedThenLoadedAndSavedAgainAlike) {
  const PaintRun run = RunPaint(kPastTitle + "g 2 k 2 <Enter> 3 <Enter> " + kTypedGrid +
                                "s REGIONS <Enter> x 2 d <Tab> regions <Enter> s COPY <Enter> x x");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<std::string> grid = run.Text("grid");
  ASSERT_EQ(grid.size(), 25u);
  EXPECT_EQ(Trimmed(grid[0]), " Type values into the grid. Cursor keys move to another field. [ESC]: Done.");
  EXPECT_EQ(Trimmed(grid[2]), "         Q1       Q2       Q3");
  EXPECT_EQ(Trimmed(grid[4]), "North    0        0        0");
  EXPECT_EQ(Trimmed(grid[6]), "South    0        0        0");
  EXPECT_EQ(run.File("REGIONS.3AX"), kTypedGridFile);
  EXPECT_EQ(run.File("COPY.3AX"), kTypedGridFile);
}

struct NameCase {
  const char* name;
  int x_count;
  std::string x_name;  // as saved from "Abcdefghij"
};

class GraphXNames : public ::testing::TestWithParam<NameCase> {};

// Seven or eight X values keep 8 characters of each name; Y names keep all 10.
TEST_P(GraphXNames, AreCutToEightWithMoreThanSixXValues) {
  const NameCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "g 2 k " + std::to_string(c.x_count) +
                                " <Enter> 1 <Enter> Abcdefghij <Esc> Abcdefghij <Esc> <Esc> <Enter> s N <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  std::string want = "\"\"\r\n" + std::to_string(c.x_count) + ",1\r\n\"" + c.x_name + "\"\r\n";
  for (int i = 1; i < c.x_count; ++i) want += "\"\"\r\n";
  want += "\"Abcdefghij\"\r\n";
  for (int i = 0; i < c.x_count; ++i) want += "0\r\n";
  EXPECT_EQ(run.File("N.3AX"), want);
}

INSTANTIATE_TEST_SUITE_P(Graph, GraphXNames,
                         ::testing::Values(NameCase{"SixKeepTen", 6, "Abcdefghij"},
                                           NameCase{"SevenKeepEight", 7, "Abcdefgh"},
                                           NameCase{"EightKeepEight", 8, "Abcdefgh"}),
                         CaseName<NameCase>);

struct CountCase {
  const char* name;
  std::string keys;
  int prompt_row;  // the row still asking
  std::string prompt;
};

class GraphCountPrompts : public ::testing::TestWithParam<CountCase> {};

// A count outside its range asks again on the same row, and nothing further is asked.
TEST_P(GraphCountPrompts, AskAgainOutsideTheirRange) {
  const CountCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + "g 2 k " + c.keys + " <snap again>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("again", c.prompt_row)), c.prompt);
  EXPECT_EQ(Trimmed(run.Row("again", c.prompt_row + 1)), "");
}

const std::string kXPrompt = "Number of X-Axis Values to Define:";
const std::string kYPrompt = "Number of Y-Axis Values to Define:";

INSTANTIATE_TEST_SUITE_P(Graph, GraphCountPrompts,
                         ::testing::Values(CountCase{"XNine", "9 <Enter>", 1, kXPrompt},
                                           CountCase{"XNegative", "-1 <Enter>", 1, kXPrompt},
                                           CountCase{"XEightIsTaken", "8 <Enter>", 2, kYPrompt},
                                           CountCase{"YTwentyOne", "2 <Enter> 21 <Enter>", 2, kYPrompt},
                                           CountCase{"YNegative", "2 <Enter> -2 <Enter>", 2, kYPrompt}),
                         CaseName<CountCase>);

TEST(GraphEntry, TwentyYValuesAreRefusedForEditingButStillCharted) {
  const PaintRun run = RunPaint(kPastTitle + "g 2 k 1 <Enter> 20 <Enter> <snap refused> <Space> <snap menu>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string message = "Two many variables to edit in this file.  Strike any key to exit.         ";
  ASSERT_EQ(message.size(), 74u);
  EXPECT_EQ(run.Row("refused", 1), message + std::string(6, ' '));
  EXPECT_EQ(Trimmed(run.Row("refused", 2)), "");
  const std::string labels = " Vert. bar  Hor. bar    3-d bar   Line plot  Save data  Edit data    eXit    ";
  EXPECT_TRUE(Cells(run.Row("menu", 1)).substr(11, labels.size() - 11) == Cells(labels.substr(11)));
}

}  // namespace
}  // namespace paint_test
