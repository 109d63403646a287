// Recovery of unsaved work: the copy a run keeps in its state folder, the
// question at the next start, and recordings of key sessions replayed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "media/screen_file.h"
#include "paint_run.h"
#include "surface/recovery_file.h"
#include "surface/surface.h"

namespace paint_test {
namespace {

const std::string kState = "--state-dir=state";
const std::string kDrawing = kPastTitle + "d 6 6 3 <Down> 9 ";

std::vector<std::string> CopiesIn(const std::string& state) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(state, ignored)) {
    if (e.path().extension() == ".recovery") names.push_back(e.path().string());
  }
  return names;
}

std::string Canonical(const std::string& dir) { return std::filesystem::canonical(dir).string(); }

// The picture a run that did the same and saved it at once would have saved.
std::string SavedDirectly(const std::string& keys) {
  PaintRun control = RunPaint(keys + " s PIC <Enter>");
  EXPECT_EQ(control.result.status, 0) << control.result.output;
  return control.File("PIC.EGA");
}

// A copy as a run that is gone would have left it in `state` for `folder`.
std::string LeaveCopy(const std::string& state, const std::string& folder, const std::string& bytes_or_parts,
                      const std::vector<surface::RecoveryPart>& parts = {}) {
  std::filesystem::create_directories(state);
  const long pid = testing_support::EndedProcessId();
  std::string tag = folder;
  std::replace(tag.begin(), tag.end(), '/', '%');
  const std::string path = state + "/kalmoth-" + tag + "-" + std::to_string(pid) + ".recovery";
  testing_support::WriteWholeFile(
      path, parts.empty() ? bytes_or_parts
                          : surface::RecoveryFileBytes("kalmoth", folder, {pid, 0}, "2027-01-02 12:00:00", parts));
  return path;
}

// A change, a wait, and the run ends as if killed: the next run asks, and Y
// gives the picture back exactly; a save then leaves no copy behind. The
// command loop keeps the copy while it waits for the mouse as for keys, so a
// stroke drawn with the mouse comes back as it was drawn.
TEST(WorkRecovery, KeptPictureIsOfferedAndComesBackWithY) {
  for (const std::string& drawing : {kDrawing, kPastTitle + "d <drag 322 182 362 202> "}) {
    SCOPED_TRACE(drawing);
    PaintRun run;
    run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, drawing + "<wait 3>", {kState});
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    ASSERT_EQ(CopiesIn(run.dir + "/state").size(), 1u);

    run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, "<snap asked> y <Space> s PIC <Enter>", {kState});
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(Trimmed(run.Row("asked", 8)), "                    ║  A picture was left unsaved here    ║");
    EXPECT_EQ(Trimmed(run.Row("asked", 12)), "     Folder: " + Canonical(run.dir));
    EXPECT_EQ(Trimmed(run.Row("asked", 13)).substr(0, 24), "     Copy made today at ");
    EXPECT_EQ(Trimmed(run.Row("asked", 16)), "     Recover it? [ Y / N ]");
    EXPECT_EQ(run.File("PIC.EGA"), SavedDirectly(drawing));
    EXPECT_TRUE(CopiesIn(run.dir + "/state").empty()) << "saved work keeps no copy";
  }
}

// N gives the copy up; any other answer starts as before too but keeps the
// copy for a later start, so that a stray key loses nothing.
TEST(WorkRecovery, NRemovesTheCopyAndAnyOtherAnswerKeepsItAndBothStartAsBefore) {
  for (const auto& [answer, kept] : {std::pair{"n", 0u}, std::pair{"<Esc>", 1u}}) {
    SCOPED_TRACE(answer);
    PaintRun run;
    run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, kDrawing + "<wait 3>", {kState});
    ASSERT_EQ(CopiesIn(run.dir + "/state").size(), 1u) << run.result.output;
    run.result =
        testing_support::RunProgram(KALMOTH_EXE, run.dir, std::string(answer) + " <snap title> <Space>", {kState});
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(Trimmed(run.Row("title", 20)), "     Strike any key to continue...");
    EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("end")), ExpectedArea({}, 320, 180)), "");
    EXPECT_EQ(CopiesIn(run.dir + "/state").size(), kept);
  }
}

// What the copy becomes when the run goes on: saved or quit, there is none.
TEST(WorkRecovery, SavingOrQuittingLeavesNoCopyAndADeclinedQuitKeepsIt) {
  struct Case {
    std::string name;
    std::string keys;
    size_t copies;
  };
  const std::vector<Case> cases = {
      {"no change", kPastTitle + "6 6 <wait 3>", 0},
      {"changed", kDrawing + "<wait 3>", 1},
      {"saved", kDrawing + "<wait 3> s PIC <Enter> <wait 3>", 0},
      {"quit confirmed", kDrawing + "<wait 3> x n y", 0},
      {"quit confirmed at once", kDrawing + "x n y", 0},
      {"quit declined", kDrawing + "<wait 3> x n n <wait 3>", 1},
      {"changed back by a load", kPastTitle + "s PIC <Enter> d 6 <wait 3> l PIC <Enter> <wait 3>", 0},
  };
  for (const Case& c : cases) {
    PaintRun run;
    run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, c.keys, {kState});
    ASSERT_EQ(run.result.status, 0) << c.name << ": " << run.result.output;
    EXPECT_EQ(CopiesIn(run.dir + "/state").size(), c.copies) << c.name;
  }
}

// A copy that is not whole, or whose picture or tiles do not fit, is put
// aside with one line and never asked about.
TEST(WorkRecovery, ADamagedCopyIsPutAsideAndNotAsked) {
  surface::Surface s;
  surface::InitSurface(s);
  const std::vector<uint8_t> small = media::EncodeScreenFile(s, {0, 0, 9, 9});
  const std::string tiles(640, 'x');
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<surface::RecoveryPart> parts;
  };
  const std::vector<Case> cases = {
      {"not a copy", "recovery file 1\nprogram kalmoth\nwriter 1 0\n", {}},
      {"picture of another size", "", {{"picture", std::string(small.begin(), small.end())}, {"tiles", tiles}}},
      {"no tiles", "", {{"picture", std::string(small.begin(), small.end())}}},
  };
  for (const Case& c : cases) {
    PaintRun run;
    const std::string path = LeaveCopy(run.dir + "/state", Canonical(run.dir), c.bytes, c.parts);
    run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, "<snap first>", {kState});
    ASSERT_EQ(run.result.status, 0) << c.name << ": " << run.result.output;
    EXPECT_EQ(run.result.output, "kalmoth: a damaged recovery file was put aside as " + path + ".damaged\n") << c.name;
    EXPECT_TRUE(run.Has("state/" + std::filesystem::path(path).filename().string() + ".damaged")) << c.name;
    EXPECT_EQ(Trimmed(run.Row("first", 20)), "     Strike any key to continue...") << c.name;
  }
}

// The tiles come back too: quitting writes them to the pattern file.
TEST(WorkRecovery, TheTilesComeBackWithThePicture) {
  PaintRun run;
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  for (int x = 10; x < 20; ++x) surface::SetPixel(s, x, 100, 12);
  const std::vector<uint8_t> picture = media::EncodeScreenFile(s, media::kDrawingArea);
  const std::string tiles(640, '\x5A');
  LeaveCopy(run.dir + "/state", Canonical(run.dir), "",
            {{"picture", std::string(picture.begin(), picture.end())}, {"tiles", tiles}});
  run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, "y <Space> <snap back> x n y", {kState});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(AreaDifference(AreaOf(run.Pixels("back")), ExpectedArea(DotRow(10, 19, 100, 12), 320, 180)), "");
  EXPECT_EQ(run.File("KALMOTH.PAT").substr(32), tiles);
  EXPECT_TRUE(CopiesIn(run.dir + "/state").empty());
}

// Two programs in two folders sharing one state folder each find their own.
TEST(WorkRecovery, TwoFoldersKeepTheirOwnCopies) {
  PaintRun a, b;
  testing_support::ScratchFolder state{"kalmoth-state"};
  const std::string shared = "--state-dir=" + state.path;
  const std::string keys_a = kPastTitle + "d 6 6 ", keys_b = kPastTitle + "d 2 2 4 ";
  ASSERT_EQ(testing_support::RunProgram(KALMOTH_EXE, a.dir, keys_a + "<wait 3>", {shared}).status, 0);
  ASSERT_EQ(testing_support::RunProgram(KALMOTH_EXE, b.dir, keys_b + "<wait 3>", {shared}).status, 0);
  ASSERT_EQ(CopiesIn(state.path).size(), 2u);
  for (PaintRun* run : {&a, &b}) {
    run->result = testing_support::RunProgram(KALMOTH_EXE, run->dir, "<snap asked> y <Space> s PIC <Enter>", {shared});
    ASSERT_EQ(run->result.status, 0) << run->result.output;
    EXPECT_EQ(Trimmed(run->Row("asked", 12)), "     Folder: " + Canonical(run->dir));
    EXPECT_EQ(CopiesIn(state.path).size(), run == &a ? 1u : 0u);
  }
  EXPECT_EQ(a.File("PIC.EGA"), SavedDirectly(keys_a));
  EXPECT_EQ(b.File("PIC.EGA"), SavedDirectly(keys_b));
}

// A real process fed keys through a pipe, killed with SIGKILL in the middle
// of its session: the next start gives its work back.
TEST(WorkRecovery, AProcessKilledMidSessionGetsItsWorkBack) {
  PaintRun run;
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(run.dir.c_str()) != 0) _exit(126);
    dup2(keys[0], STDIN_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    close(keys[1]);
    execl(KALMOTH_EXE, KALMOTH_EXE, "--keys=-", kState.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  // The session goes on: the wait lets the copy be written, and the pipe stays open for more keys.
  const std::string typed = kDrawing + "<wait 3>\n";
  ASSERT_EQ(write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  for (int tries = 0; tries < 600 && CopiesIn(run.dir + "/state").empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(keys[1]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_EQ(CopiesIn(run.dir + "/state").size(), 1u);

  run.result = testing_support::RunProgram(KALMOTH_EXE, run.dir, "y <Space> s PIC <Enter>", {kState});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.File("PIC.EGA"), SavedDirectly(kDrawing));
}

// A recorded session typed again in a fresh folder ends on the same screen.
TEST(WorkRecovery, ARecordedSessionReplaysToTheSameEnd) {
  PaintRun recorded = RunPaint(kPastTitle + "d 6 6 <wait 0.7> 3 <Esc> <Right> <Esc> e 4 <wait 1.26> <Up> m " +
                                   GoToKeys(100, 300) + "d 9 9 <lt> ? <Space> \\ <Space> 6 6 <Space>",
                               {"--record=rec.keys"});
  ASSERT_EQ(recorded.result.status, 0) << recorded.result.output;
  const std::string recording = recorded.File("rec.keys");
  EXPECT_NE(recording.find("<wait 0.7> 3\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("<wait 1.3> <Up>\n"), std::string::npos) << recording;
  PaintRun replayed = RunPaint(recording);
  ASSERT_EQ(replayed.result.status, 0) << replayed.result.output;
  ASSERT_FALSE(recorded.File("snaps/end.png").empty());
  EXPECT_EQ(replayed.File("snaps/end.png"), recorded.File("snaps/end.png"));
  EXPECT_EQ(replayed.File("snaps/end.txt"), recorded.File("snaps/end.txt"));
}

}  // namespace
}  // namespace paint_test
