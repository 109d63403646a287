// The DOS shell: commands run on the scratch page, MODE refused, and the
// picture exactly as it was afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "paint_run.h"

namespace paint_test {
namespace {

const std::string kBanner = "Type EXIT to return to program...";
const std::string kPrompt = "DOS Command:>";

// Spaces in the script only separate keys, so a typed blank has to be <Space> and the redirection
// sign <gt>.
TEST(DosShell, RunsACommandAsTypedAndLeavesThePictureAsItWas) {
  // A short line drawn, then the shell through the Disk/print menu.
  const PaintRun run = RunPaint(kPastTitle + "d <Right> <Right> <snap before> / d d " +
                                "echo <Space> Hello <Space> <gt> <Space> out.txt <Enter> <snap shell> exit <Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("out.txt"), "Hello\n");
  // Symbolic links are resolved first, so the path matches the directory the shell prints even if
  // the scratch folder is reached through a link.
  const std::string dir = std::filesystem::canonical(run.dir).string();
  EXPECT_EQ(Trimmed(run.Row("shell", 1)), kBanner);
  EXPECT_EQ(Trimmed(run.Row("shell", 2)), dir);
  EXPECT_EQ(Trimmed(run.Row("shell", 3)), kPrompt + "echo Hello > out.txt");
  // The output went to out.txt, so the next banner follows the command directly; the shell asks
  // again until exit.
  EXPECT_EQ(Trimmed(run.Row("shell", 4)), kBanner);
  EXPECT_EQ(Trimmed(run.Row("shell", 5)), dir);
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Draw");
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), AreaOf(run.Pixels("before"))), "");
}

// The lower-case "mode" inside "model.txt" is enough for a refusal, so neither case nor word
// boundaries matter.
TEST(DosShell, RefusesAnyLineWithModeInIt) {
  const PaintRun run = RunPaint(kPastTitle +
                                "j echo <Space> x <Space> <gt> <Space> model.txt <Enter> <snap refused> Exit "
                                "<Enter>");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(Trimmed(run.Row("refused", 3)), kPrompt + "echo x > model.txt");
  EXPECT_EQ(Trimmed(run.Row("refused", 4)), "Can not execute MODE command.");
  // Redirection would have created the file, so its absence shows the line never ran.
  EXPECT_FALSE(run.Has("model.txt"));
  // "Exit" with a capital also leaves the shell.
  EXPECT_EQ(Trimmed(run.Row("end", 1)), kStatus + "Move");
}

// A script that ends while a command waits for its input ends that input,
// as the keyboard is gone: the command ends and so does the run, at once.
TEST(DosShell, AScriptThatEndsWhileACommandReadsEndsTheCommandsInput) {
  const PaintRun run = RunPaint(kPastTitle + "j cat <Space> <gt> <Space> got.txt <Enter> typed <Space> line <Enter>");
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("got.txt"), "typed line\n");
}

}  // namespace
}  // namespace paint_test
