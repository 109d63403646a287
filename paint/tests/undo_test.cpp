// Undo and redo in the quick-command loop: each kind of change is one step
// that Ctrl+Z takes back and Ctrl+R gives again exactly, the tiles with the
// picture; keys of a macro undo as typed ones do; a long random session comes
// back to its first and last pictures; the history keeps within its bounds.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "paint/core/undo_history.h"
#include "paint_run.h"

namespace paint_test {
namespace {

using paint_test::PrintTo;  // found by argument lookup for the table rows below

std::string Int16(int v) {
  const auto u = static_cast<uint16_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A whole-screen picture file of horizontal runs: StartX, Row, EndX, Attribute.
std::string Picture(const std::vector<std::array<int, 4>>& runs) {
  std::string bytes = Int16(640) + Int16(342) + Int16(0) + Int16(0);
  for (const auto& r : runs) bytes += Int16(r[0]) + Int16(r[1]) + Int16(r[2]) + Int16(r[3]);
  return bytes;
}

// Stripes of every colour across the whole page, so that loads, cuts and moves show.
std::string StripesFile() {
  std::vector<std::array<int, 4>> runs;
  for (int row = 1; row <= 342; ++row) runs.push_back({(row * 7) % 300, row, 320 + (row * 13) % 320, row % 16});
  return Picture(runs);
}

const Files kFiles = {
    {"STRIPES.EGA", StripesFile()},
    {"ABC.2AX", "\"Letters\"\r\n\"A\",1\r\n\"B\",2\r\n\"C\",3\r\n"},
    {"SHOW.SLD", "\"K\"\r\n\"STRIPES.EGA\"\r\n"},
    {"DRAW.MAC", "d66m"},
    // A stroke taken back, and given again, by the macro's own keys.
    {"UNDO.MAC", "d22m\x1a"},
    {"REDO.MAC", "d22m\x1a\x12"},
};

// Sets a point at the typed pen point through the picker's Tab.
std::string SetAt(int px, int py) {
  return "<Tab> " + std::to_string(px) + " <Enter> " + std::to_string(py) + " <Enter> ";
}

const std::string kStroke = "d 666 <Down> 88 m ";
const std::string kStrokeMoves = "666 <Down> 88 m ";  // where the stroke leaves the pen, drawing nothing
const std::string kLoad = "l <Enter> ";

struct StepCase {
  const char* name;
  std::string before;  // keys that set the picture up
  std::string change;  // the keys of one step
};

class UndoStep : public ::testing::TestWithParam<StepCase> {};

// The pen stays where the change left it when the change is undone, so each
// picture is taken with the pen jumped to the top-left corner (no trace in
// any mode); the picture before comes from a run of its own.
TEST_P(UndoStep, CtrlZGivesThePictureBeforeAndCtrlRThePictureAfter) {
  const StepCase& c = GetParam();
  const PaintRun first = RunPaint(kPastTitle + c.before + " &", {}, kFiles);
  const PaintRun run =
      RunPaint(kPastTitle + c.before + " " + c.change + " & <snap after> <Ctrl-Z> <snap undone> <Ctrl-R> <snap redone>",
               {}, kFiles);
  ASSERT_EQ(first.result.status, 0) << first.result.output;
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::vector<uint8_t> before = AreaOf(first.Pixels("end"));
  const std::vector<uint8_t> after = AreaOf(run.Pixels("after"));
  ASSERT_FALSE(before.empty());
  ASSERT_NE(before, after) << "the change changed nothing";
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("undone")), before), "");
  // The status line is the loop's, as after the change.
  EXPECT_EQ(run.Row("undone", 1), run.Row("after", 1));
  EXPECT_TRUE(run.Row("after", 1).starts_with(kStatus));
  EXPECT_TRUE(run.Pixels("redone") == run.Pixels("after"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UndoStep,
    ::testing::Values(StepCase{"DrawStroke", "", kStroke}, StepCase{"EraseStroke", kStroke + "d 22", "e 8"},
                      StepCase{"Line", GoToKeys(100, 100), "\\ <Space> 66 <Space>"},
                      StepCase{"FilledBox", GoToKeys(100, 100), "b <Space> 3333 <Space> y"},
                      StepCase{"Circle", "", "c 40 <Enter> n"}, StepCase{"Ellipse", "", "o 50 <Enter> 100 <Enter> n"},
                      StepCase{"Arc", "", "u 50 <Enter> 50 <Enter> 0 <Enter> 90 <Enter>"},
                      StepCase{"TextSession", "", "t A b <Enter> c <Esc>"},
                      StepCase{"ColourFill", "k f f <Enter> d 66 22 44 88 m " + GoToKeys(332, 192), "z c 4 <Enter>"},
                      StepCase{"PatternFill", "k f f <Enter> d 66 22 44 88 m " + GoToKeys(332, 192), "z p 2 <Enter>"},
                      StepCase{"Reverse", kStroke, "f y"}, StepCase{"Blank", kStroke, "n y"},
                      StepCase{"Load", kStroke, kLoad}, StepCase{"LoadOverLoad", kLoad + "f y", kLoad},
                      StepCase{"Import", kStroke, "i <Enter> " + SetAt(402, 182) + SetAt(602, 282)},
                      StepCase{"Paste", kLoad + "a c " + SetAt(200, 100) + SetAt(230, 115) + GoToKeys(402, 52), "a p"},
                      StepCase{"Move", kLoad, "w " + SetAt(200, 100) + SetAt(230, 115) + "<Space> 6 6 2 <Space>"},
                      StepCase{"Chart", kStroke, "g 1 d <Tab> ABC <Enter> v x x"},
                      StepCase{"GraphScreens", kStroke, "g 1 k 0 <Enter> x"},
                      StepCase{"SlideShow", kStroke, "y d <Enter> b <Space> <Esc> x x"},
                      StepCase{"Macro", "", "~ <Tab> DRAW <Enter>"}),
    CaseName<StepCase>);

struct SequenceCase {
  const char* name;
  std::string keys;
  std::string same_as;  // keys that leave the same picture
};

class UndoSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(UndoSequence, LeavesThePictureOfTheShorterKeys) {
  const SequenceCase& c = GetParam();
  const PaintRun run = RunPaint(kPastTitle + c.keys, {}, kFiles);
  const PaintRun same = RunPaint(kPastTitle + c.same_as, {}, kFiles);
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  ASSERT_EQ(same.result.status, 0) << same.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaOf(same.Pixels("end"))), "");
  EXPECT_EQ(Trimmed(run.Row("end", 1)), Trimmed(same.Row("end", 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UndoSequence,
    ::testing::Values(
        // Nothing to take back or give again: nothing happens.
        SequenceCase{"NothingToUndoOrRedo", "<Ctrl-Z> <Ctrl-R> <Ctrl-R>", ""},
        SequenceCase{"UndoAtTheStartOfTheHistory", kStroke + "<Ctrl-Z> <Ctrl-Z> <Ctrl-Z>", kStrokeMoves},
        // Commands that leave the picture as it was are no steps.
        SequenceCase{"HelpShellAndSaveAreNoSteps", kStroke + "h <Space> j exit <Enter> s PIC <Enter> <Ctrl-Z>",
                     kStrokeMoves},
        // The pen stays where it is; the stroke after the undo is drawn from there.
        SequenceCase{"PenStaysWhereItIs", "d 666 <Ctrl-Z> 2", "666 d 2"},
        // A new change after an undo drops what could have been given again.
        SequenceCase{"NewChangeDropsTheRedo", "d 666 <Ctrl-Z> 2 <Ctrl-R> <Ctrl-R>", "666 d 2"},
        SequenceCase{"UndoTwiceRedoOnce", kStroke + "f y n y <Ctrl-Z> <Ctrl-Z> <Ctrl-R>", kStroke + "f y"},
        // A pen run is a step apart from the command that ends it.
        SequenceCase{"PenRunThenReverse", "d 66 f y <Ctrl-Z>", "d 66"},
        // Undo keys from a macro undo as typed ones do.
        SequenceCase{"UndoKeyInAMacro", "~ <Tab> UNDO <Enter>", "22"},
        SequenceCase{"RedoKeyInAMacro", "~ <Tab> REDO <Enter>", "d 22 m"}),
    CaseName<SequenceCase>);

// The pattern editor's session is one step that gives back the tiles: the
// pattern file written at quit is the one an untouched run writes.
TEST(UndoTiles, APatternEditorSessionIsOneStepWithItsTiles) {
  const std::string edit = "z p 1 <Space> <Space> <Right> <Space> <Esc> <Esc> ";
  const PaintRun plain = RunPaint(kPastTitle + "x n y");
  const PaintRun edited = RunPaint(kPastTitle + edit + "x n y");
  const PaintRun undone = RunPaint(kPastTitle + edit + "<Ctrl-Z> x n y");
  const PaintRun redone = RunPaint(kPastTitle + edit + "<Ctrl-Z> <Ctrl-R> x n y");
  for (const PaintRun* run : {&plain, &edited, &undone, &redone}) {
    ASSERT_EQ(run->result.status, 0) << run->result.output;
  }
  ASSERT_NE(plain.File("KALMOTH.PAT"), edited.File("KALMOTH.PAT"));
  EXPECT_TRUE(undone.File("KALMOTH.PAT") == plain.File("KALMOTH.PAT"));
  EXPECT_TRUE(redone.File("KALMOTH.PAT") == edited.File("KALMOTH.PAT"));
}

// Whole commands a random session is made of, each back in the loop at its
// end, weighted towards pen keys and the undo keys themselves.
struct SessionPiece {
  const char* keys;
  uint32_t weight;
};

constexpr SessionPiece kSessionPieces[] = {
    {"<Right>", 6},
    {"<Left>", 6},
    {"<Up>", 6},
    {"<Down>", 6},
    {"<Home>", 2},
    {"<PgDn>", 2},
    {"6", 4},
    {"4", 4},
    {"8", 4},
    {"2", 4},
    {"9", 2},
    {"1", 2},
    {"&", 1},
    {"#", 1},
    {"d", 6},
    {"e", 3},
    {"m", 3},
    {"<Ctrl-Z>", 14},
    {"<Ctrl-R>", 8},
    {"f y", 2},
    {"f n", 1},
    {"n y", 1},
    {"b <Space> 33 <Space> n", 2},
    {"b <Space> 3 <Space> y", 1},
    {"c 15 <Enter> n", 2},
    {"o 10 <Enter> 20 <Enter> n", 1},
    {"u 20 <Enter> 20 <Enter> 0 <Enter> 180 <Enter>", 1},
    {"\\ <Space> 66 <Space>", 2},
    {"t Ab <Esc>", 2},
    {"z c 4 <Enter>", 1},
    {"z p 3 <Enter>", 1},
    {"z p 1 <Space> <Space> <Esc> <Esc>", 1},
    {"k f c <Enter>", 1},
    {"k f e <Enter>", 1},
    {"l <Enter>", 1},
    {"a c <Space> 33 <Space>", 1},
    {"a p", 2},
    {"w <Space> 33 <Space> <Space> 6 <Space>", 1},
    {"g 1 k 0 <Enter> x", 1},
    {"h <Space>", 1},
};

// `pieces` random pieces from the generator, the same on every platform.
std::string RandomSession(std::mt19937& random, int pieces) {
  uint32_t total = 0;
  for (const SessionPiece& piece : kSessionPieces) total += piece.weight;
  std::string keys;
  for (int i = 0; i < pieces; ++i) {
    uint32_t pick = static_cast<uint32_t>(random() % total);
    for (const SessionPiece& piece : kSessionPieces) {
      if (pick < piece.weight) {
        keys += piece.keys;
        keys += i % 16 == 15 ? '\n' : ' ';
        break;
      }
      pick -= piece.weight;
    }
  }
  return keys;
}

std::string Repeated(const std::string& token, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += token + (i % 32 == 31 ? "\n" : " ");
  return keys;
}

// Undoing every step gives the first picture back, redoing every step the
// last picture and tiles. No piece makes more than one step, so as many undo keys as
// pieces take back all of them.
TEST(UndoSession, UndoingEverythingGivesTheFirstPictureAndRedoingEverythingTheLast) {
  constexpr int kPieces = 500;
  for (const uint32_t seed : {1u, 2u}) {
    std::mt19937 random(seed);
    const std::string session = kPastTitle + RandomSession(random, kPieces) + " & <snap last> ";
    const PaintRun run = RunPaint(session + Repeated("<Ctrl-Z>", kPieces) + "<snap first> " +
                                      Repeated("<Ctrl-R>", kPieces) + "<snap again> x n y",
                                  {}, kFiles);
    const PaintRun ended = RunPaint(session + "x n y", {}, kFiles);
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    ASSERT_EQ(ended.result.status, 0) << ended.result.output;
    ASSERT_TRUE(Trimmed(run.Row("last", 1)).starts_with(kStatus)) << "seed " << seed << " left the loop";
    ASSERT_NE(AreaOf(run.Pixels("last")), ExpectedArea({}, 0, 8)) << "seed " << seed << " drew nothing";
    EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("first")), ExpectedArea({}, 0, 8)), "") << "seed " << seed;
    EXPECT_TRUE(run.Pixels("again") == run.Pixels("last")) << "seed " << seed;
    EXPECT_TRUE(run.File("KALMOTH.PAT") == ended.File("KALMOTH.PAT")) << "seed " << seed;
  }
}

}  // namespace
}  // namespace paint_test
