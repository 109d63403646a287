// Recovery of unsaved text: the copy a run keeps in its state folder, the
// question at the next start, and recordings of key sessions replayed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/cp437.h"
#include "surface/recovery_file.h"
#include "surface/testing/program_run.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::RunProgram;
using testing_support::WriteWholeFile;

const std::string kState = "--state-dir=state";
// In UTF-8 with LF line ends, which a save of the recovered text keeps.
const std::string kNotes = "first\nsecond é\nthird\n";
// Typing on two lines, the second after Ins: text, cursor and a setting change.
const std::string kEdits = "E <Down> <End> more <Ins> <Down> <Home> x ";
const std::string kSaveAndQuit = "<Esc> S <Enter> Q y";

struct Folder {
  testing_support::ScratchFolder scratch{"rondely-recovery"};
  std::string dir = scratch.path;
  std::string File(const std::string& name) const { return ReadWholeFile(dir + "/" + name); }
  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/state", ignored)) {
      if (e.path().extension() == ".recovery") names.push_back(e.path().string());
    }
    return names;
  }
  std::string Row(const std::string& snap, int row) const {
    const auto rows = testing_support::SnapshotText(dir, snap);
    if (row < 1 || row > static_cast<int>(rows.size())) return "<no row>";
    std::string text = rows[static_cast<size_t>(row - 1)];
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  testing_support::RunResult Run(const std::string& keys, std::vector<std::string> args) const {
    return RunProgram(RONDELY_EXE, dir, keys, args);
  }
};

// The edits kept, the run ended as if killed; the next run asks first, and Y
// gives back the text, its name, the cursor line and the settings, straight
// in the editing screen; saving and quitting then leave what a run that never
// stopped would have left, and no copy.
TEST(TextRecovery, KeptTextIsOfferedAndComesBackWithY) {
  Folder f;
  WriteWholeFile(f.dir + "/notes.txt", kNotes);
  ASSERT_EQ(f.Run(kEdits + "<wait 3>", {kState, "notes.txt"}).status, 0);
  ASSERT_EQ(f.Copies().size(), 1u);

  const testing_support::RunResult r = f.Run("<snap asked> y <snap back> " + kSaveAndQuit, {kState});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(f.Row("asked", 5), "                  ║     A text was left unsaved here       ║");
  EXPECT_EQ(f.Row("asked", 9), "     Folder: " + std::filesystem::canonical(f.dir).string());
  EXPECT_EQ(f.Row("asked", 10).substr(0, 24), "     Copy made today at ");
  EXPECT_EQ(f.Row("asked", 11), "     File Name: NOTES.TXT");
  EXPECT_EQ(f.Row("asked", 14), "     Recover it? [ Y / N ]");
  EXPECT_EQ(f.Row("back", 2), "second émore");
  EXPECT_EQ(f.Row("back", 3), "xthird");
  EXPECT_EQ(f.Row("back", 25).substr(0, 28), "  Line #: 3    Column #:  2 ");

  Folder control;
  WriteWholeFile(control.dir + "/notes.txt", kNotes);
  ASSERT_EQ(control.Run(kEdits + kSaveAndQuit, {"notes.txt"}).status, 0);
  EXPECT_EQ(f.File("notes.txt"), control.File("notes.txt"));
  EXPECT_EQ(f.File("rondely.cnf"), control.File("rondely.cnf")) << "insert mode came back on";
  EXPECT_TRUE(f.Copies().empty());
}

// N gives the copy up; any other answer keeps it for a later start, so that a stray key loses nothing.
TEST(TextRecovery, NRemovesTheCopyAndAnyOtherAnswerKeepsItAndBothStartAsBefore) {
  for (const auto& [answer, kept] : {std::pair{"n", 0u}, std::pair{"<Esc>", 1u}}) {
    SCOPED_TRACE(answer);
    Folder f;
    WriteWholeFile(f.dir + "/notes.txt", kNotes);
    ASSERT_EQ(f.Run(kEdits + "<wait 3>", {kState, "notes.txt"}).status, 0);
    ASSERT_EQ(f.Copies().size(), 1u);
    ASSERT_EQ(f.Run(std::string(answer) + " <snap title>", {kState}).status, 0);
    EXPECT_EQ(f.Row("title", 21), "     Strike any key to continue...");
    EXPECT_EQ(f.Copies().size(), kept);
    EXPECT_EQ(f.File("notes.txt"), kNotes);
  }
}

TEST(TextRecovery, SavingOrQuittingLeavesNoCopyAndADeclinedQuitKeepsIt) {
  struct Case {
    std::string name;
    std::string keys;
    size_t copies;
  };
  const std::vector<Case> cases = {
      {"no change", "E <Down> <Down> <wait 3>", 0},
      {"a line being typed", "E <Down> ab <wait 3>", 1},
      {"saved", "E ab <wait 3> <Esc> S <Enter> <wait 3>", 0},
      {"quit confirmed", "E ab <wait 3> <Esc> Q y", 0},
      {"quit declined", "E ab <wait 3> <Esc> Q n <wait 3>", 1},
  };
  for (const Case& c : cases) {
    Folder f;
    WriteWholeFile(f.dir + "/notes.txt", kNotes);
    const testing_support::RunResult r = f.Run(c.keys, {kState, "notes.txt"});
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.output;
    EXPECT_EQ(f.Copies().size(), c.copies) << c.name;
  }
}

// A whole copy whose text has the wrong size is put aside, never loaded halfway.
TEST(TextRecovery, ADamagedCopyIsPutAsideAndNotAsked) {
  Folder f;
  std::filesystem::create_directory(f.dir + "/state");
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string folder = std::filesystem::canonical(f.dir).string();
  std::string tag = folder;
  std::replace(tag.begin(), tag.end(), '/', '%');
  const std::string path = f.dir + "/state/rondely-" + tag + "-" + std::to_string(child) + ".recovery";
  WriteWholeFile(path, surface::RecoveryFileBytes("rondely", folder, {child, 0}, "2027-01-02 12:00:00",
                                                  {{"text", "short"}, {"name", "x"}}));
  const testing_support::RunResult r = f.Run("<snap first>", {kState});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "rondely: a damaged recovery file was put aside as " +
                          std::filesystem::canonical(f.dir).string() + "/state/" +
                          std::filesystem::path(path).filename().string() + ".damaged\n");
  EXPECT_EQ(f.Row("first", 21), "     Strike any key to continue...");
}

// A recorded session typed again in a fresh folder with the same files ends
// on the same screen, byte for byte.
TEST(TextRecovery, ARecordedSessionReplaysToTheSameEnd) {
  Folder recorded, replayed;
  for (const Folder* f : {&recorded, &replayed}) WriteWholeFile(f->dir + "/notes.txt", kNotes);
  const std::string keys = kEdits + "<F1> <Alt-F2> <wait 0.4> <Ctrl-Right> <Alt-M> <Down> <Alt-C> <wait 2> " +
                           "<Alt-A> <Esc> <Tab> q <lt> # <Space> <chr 200> <Esc> <Down> <Down> <Alt-H>";
  ASSERT_EQ(recorded.Run(keys, {"--record=rec.keys", "notes.txt"}).status, 0);
  const std::string recording = recorded.File("rec.keys");
  EXPECT_NE(recording.find("<wait 0.4> <Ctrl-Right>\n"), std::string::npos) << recording;
  ASSERT_EQ(replayed.Run(recording, {"notes.txt"}).status, 0);
  ASSERT_FALSE(recorded.File("snaps/end.png").empty());
  EXPECT_EQ(replayed.File("snaps/end.png"), recorded.File("snaps/end.png"));
  EXPECT_EQ(replayed.File("snaps/end.txt"), recorded.File("snaps/end.txt"));
}

}  // namespace
