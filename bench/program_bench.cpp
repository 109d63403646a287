// Whole-process figures of both programs, each timed beside its reference in
// the same run and in the same way (posix_spawn and wait, the median of
// several runs): the editor's load and save of a long text beside vim's, the
// headless start-up to the first key wait beside vim's start-up, and 100 000
// pen steps beside the paint program's start-up alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/process_runs.h"
#include "bench/text_fixture.h"
#include "surface/testing/program_run.h"

namespace {

constexpr int kRuns = 21;
constexpr int kPenSteps = 100000;

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// A folder with the long text and the key scripts the runs type.
struct ProgramFolder {
  testing_support::ScratchFolder folder{"surface-bench"};
  std::string text = folder.path + "/text.txt";
  bool ready = false;

  ProgramFolder() {
    ready = !folder.path.empty() && WriteFile(text, bench::LongTextWithTabs()) &&
            WriteFile(Script("save"), "S <Ctrl-Y> out.txt <Enter> Q y\n") && WriteFile(Script("none"), "") &&
            WriteFile(Script("past-title"), "<Space> d\n") && WriteFile(Script("pen"), PenKeys());
  }
  std::string Script(const std::string& name) const { return folder.path + "/" + name + ".keys"; }

  // Draw mode, then squares of 100 steps a side, so that the pen stays on the page.
  static std::string PenKeys() {
    std::string keys = "<Space> d\n";
    for (int step = 0; step < kPenSteps; ++step) {
      static constexpr const char* kSides[] = {"<Right> ", "<Down> ", "<Left> ", "<Up> "};
      keys += kSides[(step / 100) % 4];
      if (step % 100 == 99) keys += '\n';
    }
    return keys;
  }
};

bench::ProcessRun Headless(const char* program, const ProgramFolder& f, const std::string& script,
                           const std::string& argument = "") {
  bench::ProcessRun run{{program, "--frontend=headless", "--keys=" + f.Script(script)}, f.folder.path, {}};
  if (!argument.empty()) run.argv.push_back(argument);
  return run;
}

// vim keeps its own files in the folder, not in the home of whoever runs the benchmarks.
bench::ProcessRun Vim(const ProgramFolder& f, std::vector<std::string> arguments) {
  bench::ProcessRun run{{VIM_PATH, "-es"}, f.folder.path, {"HOME=" + f.folder.path}};
  run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
  return run;
}

// Times the run as one iteration whose time is the median of kRuns; returns
// that time in seconds, or -1 when it could not be measured.
double TimeProcess(benchmark::State& state, const ProgramFolder& f, const bench::ProcessRun& run) {
  if (!f.ready) {
    state.SkipWithError("the benchmark folder could not be made");
    return -1;
  }
  if (run.argv[0].empty()) {
    state.SkipWithError("vim is not installed (scripts/install-deps.sh bench)");
    return -1;
  }
  double seconds = -1;
  for (auto _ : state) {
    seconds = bench::MedianRunSeconds(run, kRuns);
    if (seconds < 0) {
      state.SkipWithError(("a run of " + run.argv[0] + " failed").c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["runs"] = kRuns;
  return seconds;
}

void BM_EditorLoadAndSaveProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Headless(RONDELY_PATH, f, "save", f.text));
}
BENCHMARK(BM_EditorLoadAndSaveProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VimLoadAndSaveProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Vim(f, {"-c", "w! out", "-c", "q", f.text}));
}
BENCHMARK(BM_VimLoadAndSaveProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EditorStartUpProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Headless(RONDELY_PATH, f, "none"));
}
BENCHMARK(BM_EditorStartUpProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The paint program's first key wait is its title screen's.
void BM_PaintStartUpProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Headless(KALMOTH_PATH, f, "none"));
}
BENCHMARK(BM_PaintStartUpProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VimStartUpProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Vim(f, {"-c", "q"}));
}
BENCHMARK(BM_VimStartUpProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference of the pen steps: the title screen and D, then the first key wait.
void BM_PaintPastTitleProcess(benchmark::State& state) {
  const ProgramFolder f;
  TimeProcess(state, f, Headless(KALMOTH_PATH, f, "past-title"));
}
BENCHMARK(BM_PaintPastTitleProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Through the command loop: the title screen, D, then the pen keys. One step
// costs what the run takes beyond the run that stops after D (us_per_step).
void BM_PenStepsProcess(benchmark::State& state) {
  const ProgramFolder f;
  const double pen = TimeProcess(state, f, Headless(KALMOTH_PATH, f, "pen"));
  const double past_title = bench::MedianRunSeconds(Headless(KALMOTH_PATH, f, "past-title"), kRuns);
  if (pen >= 0 && past_title >= 0) state.counters["us_per_step"] = (pen - past_title) / kPenSteps * 1e6;
}
BENCHMARK(BM_PenStepsProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
