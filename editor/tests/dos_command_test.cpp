#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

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

}  // namespace
}  // namespace editor
