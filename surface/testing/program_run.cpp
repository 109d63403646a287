#include "surface/testing/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

ScratchFolder::ScratchFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so the pattern is a real folder's name only once the call
  // succeeds.
  if (mkdtemp(pattern.data())) path = pattern;
}

// A moved-from string may keep its text, so it is cleared; otherwise both destructors would remove
// the same folder.
ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path(std::move(other.path)) { other.path.clear(); }

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
  if (this != &other) {
    // The local takes over the present folder and removes it at the end of this block.
    ScratchFolder old(std::move(*this));
    path = std::move(other.path);
    other.path.clear();
  }
  return *this;
}

ScratchFolder::~ScratchFolder() {
  if (path.empty()) return;
  // A test may have left a folder without write permission in it; links are
  // never followed, so nothing outside the folder is touched.
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  // The walk yields a folder before entering it, so the permissions added here let it go inside.
  for (const auto& e : std::filesystem::recursive_directory_iterator(path, ignored)) {
    if (e.is_symlink(ignored) || !e.is_directory(ignored)) continue;
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  }
  std::filesystem::remove_all(path, ignored);
}

// A file that cannot be opened gives an empty string, which the snapshot readers turn into an
// empty result.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool PathExists(const std::string& path) { return std::filesystem::exists(path); }

namespace {

constexpr int kRunTimeLimitSeconds = 120;

// Single quotes keep the shell from expanding anything; a quote inside closes, escapes and reopens
// them, so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string UnderVirtualScreen(const std::string& command, const std::string& screen) {
  // Each display from one that depends on the shell's process id on until a
  // server starts on it: it writes the number to descriptor 3 once it takes
  // connections, and ends at once when the display is another's. It never
  // resets: a reset when the last client leaves refuses the next one for a
  // moment (the tests' tools come and go while a program starts).
  const std::string numbers =
      "first=" + std::to_string(kFirstTestDisplay) + " count=" + std::to_string(kTestDisplays) + "\n";
  const std::string server =
      "  Xvfb :$n -displayfd 3 -screen 0 " + screen + " -nolisten tcp -noreset 3>\"$d\" 2>/dev/null & x=$!\n";
  const std::string script = "d=$(mktemp) || exit 1\n" + numbers +
                             "n=$((first + $$ % count)); tries=0\n"
                             "while :; do\n" +
                             server +
                             "  until [ -s \"$d\" ] || ! kill -0 $x 2>/dev/null; do sleep 0.01; done\n"
                             "  [ -s \"$d\" ] && break\n"
                             "  wait $x; tries=$((tries + 1))\n"
                             "  if [ $tries -ge 100 ]; then rm -f \"$d\"; echo 'Xvfb did not start' >&2; exit 1; fi\n"
                             "  n=$((first + (n + 1 - first) % count))\n"
                             "done\n"
                             "rm -f \"$d\"; DISPLAY=:$n; export DISPLAY\n"
                             "sh -c " +
                             Quote(command) +
                             "\n"
                             // A server that took the TERM while it started may go on: KILL after 5 s.
                             "s=$?; kill $x; (sleep 5; kill -9 $x) >/dev/null 2>&1 & k=$!\n"
                             "wait $x; kill $k 2>/dev/null; exit $s\n";
  return "sh -c " + Quote(script);
}

RunResult RunProgram(const std::string& exe, const std::string& dir, const std::string& script,
                     const std::vector<std::string>& args) {
  WriteWholeFile(dir + "/script.keys", script);
  // A program stuck without asking for keys is killed rather than hanging the test run.
  std::string cmd = "cd " + Quote(dir) + " && timeout -k 5 " + std::to_string(kRunTimeLimitSeconds) + " " + Quote(exe) +
                    " --frontend=headless --keys=script.keys --snap-dir=snaps";
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " </dev/null 2>&1";
  RunResult result;
  std::FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.output.append(buf, n);
  const int raw = pclose(pipe);
  // The raw value is a wait status, not the exit code.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

std::vector<std::string> SnapshotText(const std::string& dir, const std::string& name) {
  std::vector<std::string> rows;
  std::istringstream in(ReadWholeFile(dir + "/snaps/" + name + ".txt"));
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::vector<uint8_t> SnapshotPixels(const std::string& dir, const std::string& name) {
  const std::string data = ReadWholeFile(dir + "/snaps/" + name + ".pgm");
  const std::string header = "P5\n640 350\n15\n";
  // The size must match exactly: 14 header bytes plus 224000 pixels, one byte each.
  if (data.size() != header.size() + 640 * 350 || data.compare(0, header.size(), header) != 0) return {};
  return std::vector<uint8_t>(data.begin() + static_cast<long>(header.size()), data.end());
}

long EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace testing_support
