#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "editor/dos_command.h"
#include "editor/error_handler.h"
#include "editor/text_files.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace editor {
namespace {

// A command processor that cannot start (here: no descriptor left for its
// output pipe) goes to the error handler; the flag that leaves must not make
// the next load fail without a word.
TEST(DosCommand, ACommandThatCannotStartLeavesTheNextLoadWorking) {
  char* old_dir = getcwd(nullptr, 0);
  const testing_support::ScratchFolder folder("rondely-dos");
  const std::string dir = folder.path;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  testing_support::WriteWholeFile(dir + "/in.txt", "hello\r\n");

  surface::Surface s;
  surface::InitSurface(s);
  EditorState ed;
  InstallErrorHandler(s, ed);
  // The command typed into the prompt, then a key for the error message and one for "pause".
  for (const char* key : {"t", "r", "u", "e", "\r", " ", " "}) s.keys.push_back(key);

  // No new descriptor can be opened while the command runs.
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  const int lowest_free = dup(0);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit tight = old_limit;
  tight.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  DosCommand(s, ed);
  setrlimit(RLIMIT_NOFILE, &old_limit);

  EXPECT_TRUE(s.keys.empty()) << "the error message did not take its key";
  EXPECT_EQ(surface::ReadScreenChar(s, 1, 2), 'E');  // "Error accessing output. ..."
  ed.file_name = "in.txt";
  LoadFile(s, ed);
  EXPECT_EQ(ed.line_count, 1);
  EXPECT_EQ(ed.buffer.text[1].substr(0, 6), "hello ");

  ASSERT_EQ(chdir(old_dir), 0);
  free(old_dir);
}

// The command takes its answers from the keys, and Ctrl+C stops it; either
// way its pause follows and the menu goes on (Q y quits and writes rondely.cnf).
TEST(DosCommand, KeysAnswerTheCommandAndCtrlCStopsIt) {
  struct Case {
    const char* what;
    std::string keys;
    std::string answer;  // what answer.txt holds; empty: it must not be there
  };
  const Case cases[] = {
      {"answered", "O read <Space> x; <Space> echo <Space> got <Space> $x >answer.txt <Enter> yes <Enter> <Space> Q y",
       "got yes\n"},
      {"stopped", "O sleep <Space> 30; <Space> echo <Space> late >answer.txt <Enter> <Ctrl-C> <Space> Q y", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::ScratchFolder folder("rondely-dos-keys");
    const auto start = std::chrono::steady_clock::now();
    const testing_support::RunResult r = testing_support::RunProgram(RONDELY_EXE, folder.path, "<Space> " + c.keys);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(testing_support::PathExists(folder.path + "/rondely.cnf"));
    if (c.answer.empty()) {
      EXPECT_FALSE(testing_support::PathExists(folder.path + "/answer.txt"));
    } else {
      EXPECT_EQ(testing_support::ReadWholeFile(folder.path + "/answer.txt"), c.answer);
    }
  }
}

// The keys run out while the command waits for a line: its input ends, and
// the run ends as soon as the command does, not an hour later.
TEST(DosCommand, AScriptThatEndsWhileTheCommandReadsEndsItsInput) {
  const testing_support::ScratchFolder folder("rondely-dos-end");
  const testing_support::RunResult r =
      testing_support::RunProgram(RONDELY_EXE, folder.path, "<Space> O cat <Space> <gt>got.txt <Enter>");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(testing_support::PathExists(folder.path + "/got.txt"));
}

}  // namespace
}  // namespace editor
