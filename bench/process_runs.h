// Whole-process timings: a program started with posix_spawn and waited for,
// its output thrown away, timed several times over for the median.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  std::vector<std::string> argv;               // argv[0] is the program's path
  std::string folder;                          // its current directory
  std::vector<std::string> extra_environment;  // NAME=VALUE, added to this process's
};

// Runs the process to its end: its exit status, or -1 when it could not be
// started or did not exit normally.
int RunToEnd(const ProcessRun& run);

// The median of `runs` timings of the process run to its end, in seconds,
// after one untimed run that fills the caches; -1 when a run fails (a status
// other than `expected_status`).
double MedianRunSeconds(const ProcessRun& run, int runs, int expected_status = 0);

}  // namespace bench
