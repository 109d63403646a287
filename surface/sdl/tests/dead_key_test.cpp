// Dead keys in the real window, typed with xdotool under a virtual X server,
// as an ordinary user (nobody, when the tests run as root): the first start
// compiles the Compose table and keeps it in the cache folder, the next maps
// the kept table, and both give the accented letters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "surface/testing/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The lines of a file a child writes, once it holds `count` of them (fewer after kPatience).
std::vector<std::string> Lines(const std::string& path, size_t count) {
  std::vector<std::string> lines;
  for (const auto deadline = Clock::now() + kPatience; Clock::now() < deadline;) {
    lines.clear();
    const std::string text = testing_support::ReadWholeFile(path);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    if (lines.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return lines;
}

// Starts argv as `user` (the tests' own when null) with HOME in `home` and
// its standard output in `out`.
pid_t StartAs(const passwd* user, const std::string& home, const std::string& out,
              const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(127);
  setenv("HOME", home.c_str(), 1);
  for (const char* variable : {"XDG_CACHE_HOME", "XCOMPOSECACHE", "XCOMPOSEFILE"}) unsetenv(variable);
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDOUT_FILENO);
  dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// A child that ends with the scope, whatever assertion ends it.
struct Child {
  pid_t pid = -1;
  ~Child() { Stop(); }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

TEST(DeadKeys, ComposeInTheWindowWhenTheTableIsCompiledAndWhenItIsKept) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const passwd* user = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (geteuid() == 0 && !user) GTEST_SKIP() << "no ordinary user to type as";
  testing_support::ScratchFolder folder{"dead-key-test"};
  ASSERT_FALSE(folder.path.empty());
  if (user) {
    ASSERT_EQ(chown(folder.path.c_str(), user->pw_uid, user->pw_gid), 0);
  }

  const std::string display_file = folder.path + "/display";
  const Child server{StartAs(nullptr, folder.path, display_file,
                             {"Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"})};
  const std::vector<std::string> display = Lines(display_file, 1);
  ASSERT_EQ(display.size(), 1u) << "Xvfb did not start";
  setenv("DISPLAY", (":" + display[0]).c_str(), 1);

  const std::string cache = folder.path + "/.cache/kalmoth-rondely/compose";
  for (int start = 0; start < 2; ++start) {
    const std::string out = folder.path + "/echo" + std::to_string(start);
    Child echo{StartAs(user, folder.path, out, {KEY_ECHO_PATH, folder.path + "/frame", "--scale=1"})};
    const std::vector<std::string> ready = Lines(out, 1);
    const int typed = ready == std::vector<std::string>{"ready"}
                          ? std::system(
                                "xdotool search --sync --name '^KEYECHO$' windowfocus --sync key --delay 30 "
                                "dead_acute e dead_diaeresis u dead_grave a")
                          : -1;
    const std::vector<std::string> lines = Lines(out, 4);
    echo.Stop();
    ASSERT_EQ(ready, std::vector<std::string>{"ready"}) << "start " << start;
    ASSERT_EQ(typed, 0);
    // é, ü and à in code page 437.
    EXPECT_EQ(lines, (std::vector<std::string>{"ready", "key 82", "key 81", "key 85"})) << "start " << start;
    std::error_code error;
    EXPECT_NE(std::filesystem::directory_iterator(cache, error), std::filesystem::directory_iterator())
        << "no table kept in " << cache;
  }
}

}  // namespace
