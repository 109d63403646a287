// Whole-program tests: run a program in the headless front end with a key
// script in a fresh directory, then read back the snapshots and files it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A new empty directory under the system's temporary directory, removed with
// everything in it when the folder object goes, so a test run leaves nothing
// behind. Move-only: one owner removes it once.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& tag);
  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&& other) noexcept;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  std::string path;  // empty when the directory could not be made
};

struct RunResult {
  int status = -1;     // exit status (-1 when it did not exit normally, 124 when killed after 2 minutes)
  std::string output;  // what it printed on stdout and stderr
};

// Runs `exe --frontend=headless --keys=<script file> --snap-dir=<dir>/snaps <args...>`
// with `dir` as current directory. The script is written to <dir>/script.keys.
RunResult RunProgram(const std::string& exe, const std::string& dir, const std::string& script,
                     const std::vector<std::string>& args = {});

// Display numbers for the tests' virtual X servers (Xvfb :N -displayfd),
// from kFirstTestDisplay on: away from the low numbers servers that pick
// their own take (-displayfd alone, from 0 up), and locked before the server
// listens. Servers picking the same number together otherwise now and then
// take each other's lock and socket away, and xvfb-run -a now and then gives
// two runs the same display.
constexpr int kFirstTestDisplay = 200;
constexpr int kTestDisplays = 800;

// A shell command that runs the shell line `command` (in a shell of its
// own) with DISPLAY naming a virtual X server of its own (Xvfb, with a
// screen of `screen`, "WxHxDEPTH"), ended after it. Its status is the
// line's (1, with a line on stderr, when no server started).
std::string UnderVirtualScreen(const std::string& command, const std::string& screen = "1024x768x24");

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// A process id that is certainly no longer running: a child that has ended.
long EndedProcessId();

// The rows of snapshot NAME.txt (UTF-8, one string per row, line ends removed).
std::vector<std::string> SnapshotText(const std::string& dir, const std::string& name);
// The 640 x 350 attributes of snapshot NAME.pgm (empty when it is missing or bad).
std::vector<uint8_t> SnapshotPixels(const std::string& dir, const std::string& name);

}  // namespace testing_support
