// The menu bar (highlight, hot letters, arrows, Enter, Esc), the menu system's
// choices and the help screen.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

// Each label string is seven fields of 11 cells, 77 in all, and the tests cut it at multiples of
// 11, so an edited label must keep its field's width. A cell is 8 pixels wide, which makes a field
// 88 pixels.
const std::string kMainLabels = "    Pen      Shapes   Disk/print    Edit       Graph      Quit       eXit    ";
const std::string kPenLabels = "   Move       Draw       Erase      Color    Pen width  Blank pen    eXit    ";
const std::string kShapesLabels = "  Circle    Rectangle   Ellipse      Arc       Line     Type text    eXit    ";
const std::string kDiskLabels = "   Load       Save      Import     Export      Print    Dos shell    eXit    ";
const std::string kEditLabels = "Move image  Clipboard   Reverse     Blank   Paint/tile  Slideshow    eXit    ";

// The fields whose pixels are all inverted by the highlight, found through the
// last cell of each field, which is blank in every menu.
std::vector<int> HighlightedFields(const std::vector<uint8_t>& page) {
  std::vector<int> fields;
  // A page without pixels yields no fields, so a missing snapshot fails the caller's comparison
  // instead of being indexed.
  for (int k = 0; k < 7 && !page.empty(); ++k) {
    bool all = true;
    for (int y = 0; y < 8; ++y) {
      // Field k ends in the cell at x 88k + 80 to 88k + 87: 80-87 for field 0, 608-615 for field
      // 6. One pixel other than 7 among its 64 rules the field out.
      for (int x = 88 * k + 80; x < 88 * k + 88; ++x) all = all && page[static_cast<size_t>(y * 640 + x)] == 7;
    }
    if (all) fields.push_back(k);
  }
  return fields;
}

struct MenuCase {
  const char* name;
  std::string keys;
  std::string labels;
  // Counted from 0, so 6 is eXit.
  int highlighted;
};

class MenuShown : public ::testing::TestWithParam<MenuCase> {};

// The snapshot is taken while the menu still waits for a key. The labels show which menu is open
// and the pixels show where its highlight stands; both are needed, because the highlighted field's
// text is not compared.
TEST_P(MenuShown, LabelsAndHighlightFollowTheKeys) {
  const MenuCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys + " <snap menu>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // Decoded to one element per cell, since a character of the UTF-8 row may take several bytes and
  // would shift the fields cut out below.
  const std::u32string row = Cells(run.Row("menu", 1));
  const std::u32string labels = Cells(c.labels);
  // substr throws when it starts past the end, so a short or missing row has to stop the test
  // here.
  ASSERT_GE(row.size(), labels.size());
  // The highlighted field reads back inverted; every other field shows its label.
  for (size_t k = 0; k < 7; ++k) {
    if (static_cast<int>(k) == c.highlighted) continue;
    EXPECT_TRUE(row.substr(11 * k, 11) == labels.substr(11 * k, 11)) << "field " << k;
  }
  // Comparing the whole list also catches a second highlight left behind by an arrow key.
  EXPECT_EQ(HighlightedFields(run.Pixels("menu")), std::vector<int>{c.highlighted});
  // The picture below the status line is untouched.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("menu")), ExpectedArea({}, 320, 180)), "");
}

// In LowerCaseHotLetter, d opens the disk menu at field 0, the first Left wraps to 6 and the
// second gives 5.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuShown,
    ::testing::Values(MenuCase{"EscOpensMainMenu", "<Esc>", kMainLabels, 0},
                      MenuCase{"SlashOpensMainMenu", "/", kMainLabels, 0},
                      MenuCase{"LeftWrapsToExit", "<Esc> <Left>", kMainLabels, 6},
                      MenuCase{"RightWrapsToFirst", "<Esc> <Left> <Right>", kMainLabels, 0},
                      MenuCase{"RightMovesOneField", "<Esc> <Right> <Right>", kMainLabels, 2},
                      MenuCase{"OtherKeysIgnored", "<Esc> <Right> <Up> <F1> 5 z <Space> <Del>", kMainLabels, 1},
                      MenuCase{"EnterOpensHighlightedSubmenu", "<Esc> <Right> <Enter>", kShapesLabels, 0},
                      MenuCase{"HotLetterAnywhere", "<Esc> <Right> <Right> <Right> p", kPenLabels, 0},
                      MenuCase{"LowerCaseHotLetter", "/ d <Left> <Left>", kDiskLabels, 5},
                      MenuCase{"EditMenu", "/ E <Right> <Right> <Right>", kEditLabels, 3},
                      // The pause clears the status line; the menu comes back with one highlight.
                      MenuCase{"PauseAnsweredWithAnArrow", "<Esc> ? <Right>", kMainLabels, 1}),
    CaseName<MenuCase>);

struct ChoiceCase {
  const char* name;
  // Needs no snapshot key: the test reads the one named "end", which shows the screen after the
  // last key.
  std::string keys;
  std::string status;  // row 1 when the program next waits in the loop
};

class MenuChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MenuChoice, CarriesOutTheChosenItem) {
  const ChoiceCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("end", 1)), c.status);
}

// Cases that must leave the mode alone first set Draw or Erase, because the program starts in Move
// and an unwanted reset would go unseen. In QuitByEnter two Lefts go from 0 over 6 to 5, Enter
// chooses Quit, and n to the save question brings up the second one.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuChoice,
    ::testing::Values(ChoiceCase{"PenDraw", "<Esc> p d", kStatus + "Draw"},
                      ChoiceCase{"PenEnterOnSecondField", "<Esc> <Enter> <Right> <Enter>", kStatus + "Draw"},
                      ChoiceCase{"PenErase", "/ P E", kStatus + "Erase"},
                      ChoiceCase{"PenMove", "d <Esc> p m", kStatus + "Move"},
                      ChoiceCase{"EscInSubmenuIsExit", "d <Esc> p <Esc>", kStatus + "Draw"},
                      ChoiceCase{"EscInMainMenuIsExit", "d <Esc> <Esc>", kStatus + "Draw"},
                      ChoiceCase{"EnterOnExit", "e / <Left> <Enter>", kStatus + "Erase"},
                      ChoiceCase{"EnterOnThirdField", "<Esc> <Enter> <Right> <Right> <Enter>", kStatus + "Erase"},
                      ChoiceCase{"QuitRunsTheQuitSequence", "/ q", "Do you want to save this screen before you quit?"},
                      ChoiceCase{"QuitByEnter", "<Esc> <Left> <Left> <Enter> n", "Do you want to quit? [ Y / N ]"}),
    CaseName<ChoiceCase>);

// The n declines saving and the y confirms quitting. RunPaint is given no files here, so the
// pattern file found afterwards comes from the run itself.
TEST(Menu, ChoosingQuitThenYesEndsTheProgram) {
  const PaintRun run = RunPaint(kPastTitle + "/ q n y");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(run.Has("KALMOTH.PAT"));
}

TEST(HelpScreen, ShowsTheCommandsAndLeavesThePictureAsItWas) {
  // Drawing first gives the help screen a picture to cover and restore; on a blank page a lost
  // picture would not show.
  const PaintRun run = RunPaint(kPastTitle + "d 666 <Down> <snap before> h <snap help> <Space> <snap after>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<std::string> help = run.Text("help");
  // Stops the test before rows up to 40 are indexed.
  ASSERT_EQ(help.size(), 43u);
  EXPECT_EQ(help[0], "╔═════════════════════════════════════════════════════════════════════════════╗ ");
  EXPECT_EQ(help[16], "║" + std::string(77, ' ') + "║ ");
  EXPECT_EQ(help[35], "║ [?] Pause Program     [:] Go to (coordinates)       [~] Run Macro Program   ║ ");
  EXPECT_EQ(help[38], "╚═════════════════════════════════════════════════════════════════════════════╝ ");
  EXPECT_EQ(Trimmed(help[40]), std::string(22, ' ') + "STRIKE ANY KEY TO RETURN TO PROGRAM");
  // The keypad arrows in attribute 12, the pen cursor nowhere.
  const std::vector<uint8_t> page = run.Pixels("help");
  ASSERT_FALSE(page.empty());
  // Writing out std::pair once lets the element type be deduced; the bare braces after it could
  // not supply one.
  for (const auto& [x, y] : {std::pair{271, 24}, {283, 30}, {278, 24}, {378, 78}, {366, 72}, {371, 78}}) {
    EXPECT_EQ(page[static_cast<size_t>(y * 640 + x)], 12) << x << "," << y;
  }
  EXPECT_EQ(help[3].substr(0, 43).size(), 43u);
  // The pen starts at (320, 180) and draws 2 pixels right of and below its position. After 666 it
  // is at x 350, so its point is at (352, 182), and black there means the picture does not show
  // through.
  EXPECT_EQ(page[static_cast<size_t>(182 * 640 + 352)], 0);
  // Back on the picture, every pixel is as it was, the status line included.
  EXPECT_EQ(run.Pixels("after"), run.Pixels("before"));
  // Two missing snapshots would also compare equal, so this keeps the check above from passing on
  // nothing.
  EXPECT_FALSE(run.Pixels("before").empty());
}

}  // namespace
}  // namespace paint_test
