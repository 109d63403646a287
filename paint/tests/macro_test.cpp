// Macro playback through the key reader: the "?" pause, Esc there, a trailing
// NUL, a macro past 32767 bytes and a macro that ends inside a menu.
#include <gtest/gtest.h>

#include "paint_run.h"

namespace paint_test {
namespace {

const std::string kRight = std::string(1, '\0') + char(77);
const std::string kPausePrompt = "Strike any key to continue or [Esc] to end macro program ...";

PaintRun RunMacro(const std::string& macro, const std::string& script) {
  return RunPaint(script, {"PLAY.MAC"}, {{"PLAY.MAC", macro}});
}

TEST(Macro, PauseTakesItsAnswerFromTheKeyboardAndPlaybackGoesOn) {
  const PaintRun run = RunMacro("?" + kRight, "<snap pause> D");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("pause", 1)), kPausePrompt);
  // The struck "D" acts as if it came from the macro, then the macro's Right draws.
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({{323, 182, 7}}, 321, 180)), "");
}

TEST(Macro, EscAtThePauseGivesMoveAndStopsTheMacro) {
  const PaintRun run = RunMacro("D?" + kRight + kRight, "<Esc> <snap after> <Right>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("after", 1)), kStatus + "Move");
  // The macro's two Rights never play; the keyboard's one moves without drawing.
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("after")), ExpectedArea({}, 320, 180)), "");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 321, 180)), "");
}

TEST(Macro, QuestionMarkTypedWithoutAMacroAlsoPauses) {
  const PaintRun run = RunPaint(kPastTitle + "d ? <snap pause> <Esc> <Right>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("pause", 1)), kPausePrompt);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 321, 180)), "");
}

TEST(Macro, TrailingNulIsIgnoredAndTheKeyboardTakesOver) {
  const PaintRun run = RunMacro(std::string("D") + '\0', "<Right>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({{323, 182, 7}}, 321, 180)), "");
}

TEST(Macro, LongerThan32767BytesPlaysToItsEnd) {
  // 20000 Ups (40000 bytes) run the pen to the top; only the closing Draw and Down draw.
  std::string macro;
  for (int i = 0; i < 20000; ++i) macro += std::string(1, '\0') + char(72);
  macro += std::string("d") + '\0' + char(80);
  const PaintRun run = RunMacro(macro, "");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({{322, 11, 7}}, 320, 9)), "");
}

TEST(Macro, EndingInsideAMenuChoosesNothing) {
  const PaintRun run = RunMacro("d/", "<snap after>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("after", 1)), kStatus + "Draw");
}

TEST(Macro, EndingInsideASubmenuChoosesNothing) {
  const PaintRun run = RunMacro("/p", "<snap after>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("after", 1)), kStatus + "Move");
}

TEST(Macro, EscAtAPauseInsideTheEditMenuChoosesMoveImage) {
  // "M" chooses Move image, which asks for its first corner; a macro still
  // playing would have gone on to "p" and Draw.
  const PaintRun run = RunMacro("/e?pd", "<Esc> <snap after>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("after", 1)), "Hit [SPACEBAR] to set upper left corner or [ESC] to exit.");
}

}  // namespace
}  // namespace paint_test
