// The report at the end of `make bench`: every figure beside its reference,
// both measured in the same run, as "ours / reference = ratio".
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace bench {

// One figure and what it is measured against, by benchmark name.
struct RatioPair {
  const char* what;
  const char* ours;
  const char* reference;
};

// The pairs the report gives, in its order.
std::span<const RatioPair> ReportedPairs();

// The console's report as usual, keeping each benchmark's real time per
// iteration (the median for whole-process figures) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // The table of ratios; a pair whose figures are not both there (a reference
  // that is not installed, a benchmark left out by a filter) is named as such.
  void PrintRatios(std::ostream& out) const;

 private:
  std::map<std::string, double> seconds_;  // by function name
};

}  // namespace bench
