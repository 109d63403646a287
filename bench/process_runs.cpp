/*
 * Starts a child process with its standard streams on /dev/null, waits for it, and turns how it
 * ended into one number. The timing function repeats that and takes the middle of the wall-clock
 * times. A run that ends with another status than the expected one stops the series at once, so no
 * median mixes good and failed runs.
 */
#include "bench/process_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

extern char** environ;

namespace bench {

int RunToEnd(const ProcessRun& run) {
  if (run.argv.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& arg : run.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // This process's environment, but for the variables the run sets itself.
  const auto set_by_run = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(run.extra_environment.begin(), run.extra_environment.end(),
                       [&](const std::string& e) { return std::string_view(e).substr(0, name.size()) == name; });
  };
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    if (!set_by_run(*e)) env.push_back(*e);
  }
  for (const std::string& e : run.extra_environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
  pid_t child = -1;
  const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double MedianRunSeconds(const ProcessRun& run, int runs, int expected_status) {
  if (RunToEnd(run) != expected_status) return -1;
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int status = RunToEnd(run);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != expected_status) return -1;
  }
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  // With 21 runs this is the value at index 10; with 4, the mean of those at 1 and 2.
  return n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

}  // namespace bench
