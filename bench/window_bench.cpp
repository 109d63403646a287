// Window figures of whole processes, each beside a terminal's: the start of
// the editor's window until it is idle (waiting for keys) beside `xterm -e
// cat`'s, and the processor time the editor takes while Down is held in its
// window beside vim's in xterm (of 80 x 24 cells in its usual font, and in a
// font of about the window's size). Both on the display named, or on an Xvfb
// of this run's own.
#include <benchmark/benchmark.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/text_fixture.h"
#include "bench/window_display.h"
#include "surface/testing/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartRuns = 11;
constexpr int kScrollRuns = 3;
// A process is idle once its processor time has not grown for this long.
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr auto kGiveUp = std::chrono::seconds(10);
// Down held for 5 s at a common key repeat (25 a second), typed as the
// repeat would type it, the same on every display.
constexpr const char* kScrollKeys = "125";
constexpr const char* kRepeatMs = "40";
constexpr auto kWorkOff = std::chrono::milliseconds(300);

// The process and all its descendants.
void ProcessTree(pid_t pid, std::vector<pid_t>& out) {
  out.push_back(pid);
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream children(task.path() / "children");
    pid_t child = 0;
    while (children >> child) ProcessTree(child, out);
  }
}

// The processor time of the process tree so far, in nanoseconds (every thread's).
long long TreeCpuNs(pid_t pid) {
  std::vector<pid_t> tree;
  ProcessTree(pid, tree);
  long long total = 0;
  for (const pid_t p : tree) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(p) + "/task", error)) {
      std::ifstream stat(task.path() / "schedstat");
      long long ns = 0;
      if (stat >> ns) total += ns;
    }
  }
  return total;
}

// Whom a start runs as: the bench's own user, or a user's own when the bench
// runs as root, as nobody starts the programs as root (and libX11 keeps its
// compiled Compose table, a third of a window's start, for users only).
struct RunAs {
  bool other = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

RunAs OrdinaryUserForRoot() {
  RunAs as;
  if (geteuid() != 0) return as;
  if (const passwd* pw = getpwnam("nobody")) as = {true, pw->pw_uid, pw->pw_gid};
  return as;
}

pid_t Start(const std::vector<std::string>& argv, const std::string& folder, const RunAs& as = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (as.other) {
    if (setgroups(0, nullptr) != 0 || setgid(as.gid) != 0 || setuid(as.uid) != 0) _exit(127);
    // Root's folders are not that user's.
    for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
      unsetenv(variable);
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
  setenv("HOME", folder.c_str(), 1);  // vim's and the editor's own files stay in the folder
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::freopen("/dev/null", "w", stdout);
  std::freopen("/dev/null", "w", stderr);
  execvp(args[0], args.data());
  _exit(127);
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Waits until the process is idle; the time from `start` to the last growth
// of its processor time, or a negative time when it ended or never settled.
double SecondsToIdle(pid_t pid, Clock::time_point start) {
  long long last = TreeCpuNs(pid);
  Clock::time_point last_change = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
    const long long now_ns = TreeCpuNs(pid);
    const Clock::time_point now = Clock::now();
    if (now_ns != last) {
      last = now_ns;
      last_change = now;
    } else if (now - last_change > kQuiet) {
      return std::chrono::duration<double>(last_change - start).count();
    }
    if (now - start > kGiveUp) return -1;
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Why the figure cannot be measured here, or empty.
std::string Missing(bool needs_xterm, bool needs_xdotool) {
  if (!bench::EnsureWindowDisplay()) return "no display";
  if (needs_xterm && !OnPath("xterm")) return "xterm is not installed (scripts/install-deps.sh bench)";
  if (needs_xdotool && !OnPath("xdotool")) return "xdotool is not installed";
  return "";
}

void TimeStartToIdle(benchmark::State& state, const std::vector<std::string>& argv, bool xterm) {
  const std::string missing = Missing(xterm, false);
  if (!missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  testing_support::ScratchFolder folder{"window-bench"};
  const RunAs as = OrdinaryUserForRoot();
  if (as.other && chown(folder.path.c_str(), as.uid, as.gid) != 0) {
    state.SkipWithError("cannot hand the scratch folder to an ordinary user");
    return;
  }
  for (auto _ : state) {
    std::vector<double> runs;
    for (int run = 0; run <= kStartRuns; ++run) {
      const Clock::time_point start = Clock::now();
      const pid_t pid = Start(argv, folder.path, as);
      const double seconds = SecondsToIdle(pid, start);
      Stop(pid);
      if (seconds < 0) {
        state.SkipWithError(("a start of " + argv[0] + " never became idle").c_str());
        return;
      }
      if (run > 0) runs.push_back(seconds);  // the first fills the caches (the Compose table's among them)
    }
    state.SetIterationTime(Median(runs));
  }
  state.counters["runs"] = kStartRuns;
}

void BM_EditorWindowStartToIdle(benchmark::State& state) {
  TimeStartToIdle(state, {RONDELY_PATH, "--frontend=sdl"}, false);
}
BENCHMARK(BM_EditorWindowStartToIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaintWindowStartToIdle(benchmark::State& state) {
  TimeStartToIdle(state, {KALMOTH_PATH, "--frontend=sdl"}, false);
}
BENCHMARK(BM_PaintWindowStartToIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_XtermCatStartToIdle(benchmark::State& state) { TimeStartToIdle(state, {"xterm", "-e", "cat"}, true); }
BENCHMARK(BM_XtermCatStartToIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The processor time the process tree takes while Down is held in the window
// named `title` (kScrollKeys presses kRepeatMs apart) and kWorkOff after,
// after `first_keys` (xdotool keys, or none) and kWorkOff; the median of kScrollRuns, reported as the figure's time.
void ScrollCpu(benchmark::State& state, const std::vector<std::string>& argv, const std::string& title,
               const std::string& first_keys, bool xterm) {
  const std::string missing = Missing(xterm, true);
  if (!missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  testing_support::ScratchFolder folder{"window-bench"};
  testing_support::WriteWholeFile(folder.path + "/text.txt", bench::LongTextWithTabs());
  std::vector<std::string> args = argv;
  args.push_back("text.txt");
  const std::string focus = "xdotool search --sync --name '" + title + "' windowfocus --sync";
  const std::string first = focus + (first_keys.empty() ? "" : " key " + first_keys);
  const std::string hold = focus + " key --repeat " + kScrollKeys + " --repeat-delay " + kRepeatMs + " Down";
  for (auto _ : state) {
    std::vector<double> runs;
    for (int run = 0; run < kScrollRuns; ++run) {
      const pid_t pid = Start(args, folder.path);
      if (SecondsToIdle(pid, Clock::now()) < 0) {
        Stop(pid);
        state.SkipWithError(("a start of " + argv[0] + " never became idle").c_str());
        return;
      }
      // The editing screen's cursor blinks, so it is never idle: the keys are
      // given a fixed time to be worked off instead.
      const bool ready = std::system(first.c_str()) == 0;
      std::this_thread::sleep_for(kWorkOff);
      const long long before = TreeCpuNs(pid);
      const int status = ready ? std::system(hold.c_str()) : -1;
      std::this_thread::sleep_for(kWorkOff);
      const long long after = TreeCpuNs(pid);
      Stop(pid);
      if (status != 0) {
        state.SkipWithError("xdotool could not hold Down in the window");
        return;
      }
      runs.push_back(static_cast<double>(after - before) / 1e9);
    }
    state.SetIterationTime(Median(runs));
  }
  state.counters["runs"] = kScrollRuns;
}

void BM_EditorWindowScrollCpu(benchmark::State& state) {
  // E leaves the main menu for the editing screen.
  ScrollCpu(state, {RONDELY_PATH, "--frontend=sdl"}, "^RONDELY", "e", false);
}
BENCHMARK(BM_EditorWindowScrollCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VimInXtermScrollCpu(benchmark::State& state) {
  if (std::string(VIM_PATH).empty()) {
    state.SkipWithError("vim is not installed (scripts/install-deps.sh bench)");
    return;
  }
  ScrollCpu(state, {"xterm", "-T", "VIMSCROLL", "-e", VIM_PATH, "-u", "NONE", "-N"}, "^VIMSCROLL$", "", true);
}
BENCHMARK(BM_VimInXtermScrollCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The same in an xterm of about as many pixels as the window: 80 x 24 cells
// of 24-point DejaVu Sans Mono, 1604 x 940 under Xvfb beside the window's
// 1440 x 1080.
void BM_VimInLargeXtermScrollCpu(benchmark::State& state) {
  if (std::string(VIM_PATH).empty()) {
    state.SkipWithError("vim is not installed (scripts/install-deps.sh bench)");
    return;
  }
  ScrollCpu(
      state,
      {"xterm", "-T", "VIMSCROLLLARGE", "-fa", "DejaVu Sans Mono", "-fs", "24", "-e", VIM_PATH, "-u", "NONE", "-N"},
      "^VIMSCROLLLARGE$", "", true);
}
BENCHMARK(BM_VimInLargeXtermScrollCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
