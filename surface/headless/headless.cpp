// The headless front end. Keys come from a script into the type-ahead buffer
// one at a time, so that every step of the script happens exactly when the
// program next asks for a key. Time is virtual: it starts at the --clock time,
// moves 1 ms at every poll that finds no key and jumps over pauses and waits.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "surface/headless/headless.h"

namespace surface {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kPollStepMicros = 1000;
// A run whose script is used up ends after this much virtual time without a key.
constexpr int64_t kQuietLimitMicros = 3600 * kMicrosPerSecond;
constexpr int kLoopEndStatus = 3;

struct HeadlessRun {
  std::vector<ScriptStep> steps;
  size_t next = 0;  // the step the script is at
  std::string snap_dir;
  double start_seconds = 0;
  int64_t now_micros = 0;         // virtual time since the start
  int64_t hold_until_micros = 0;  // while at a Wait step
  int idle_left = 0;              // while at an Idle step
  int64_t used_up_at_micros = 0;  // when the last step was done
  bool ending = false;
};

enum class Ask { Poll, TimedWait, BlockingWait };

// Whole microseconds; a negative or NaN time counts as none, one beyond a year as a year.
int64_t ToMicros(double seconds) {
  constexpr double kYear = 366 * 86400.0;
  if (!(seconds >= 0)) return 0;
  return std::llround(std::min(seconds, kYear) * kMicrosPerSecond);
}

bool UsedUp(const HeadlessRun& run) { return run.next >= run.steps.size(); }

// Starts the hold of the step the script has reached.
void EnterStep(HeadlessRun& run) {
  if (UsedUp(run)) {
    run.used_up_at_micros = run.now_micros;
    return;
  }
  const ScriptStep& step = run.steps[run.next];
  if (step.kind == ScriptStep::Kind::Wait) run.hold_until_micros = run.now_micros + ToMicros(step.seconds);
  if (step.kind == ScriptStep::Kind::Idle) run.idle_left = step.polls;
}

void FinishStep(HeadlessRun& run) {
  ++run.next;
  EnterStep(run);
}

void TakeSnapshot(const Surface& s, const HeadlessRun& run, const std::string& name) {
  if (!run.snap_dir.empty()) WriteSnapshot(s, run.snap_dir, name);
}

// Works through the script up to the next key and pushes it; false when the
// key is still held back (or the script is used up). A blocking wait gets past
// every hold, moving the clock on as far as a Wait step needs.
bool ReleaseKey(Surface& s, HeadlessRun& run, Ask ask) {
  while (!UsedUp(run)) {
    const ScriptStep& step = run.steps[run.next];
    switch (step.kind) {
      case ScriptStep::Kind::Snap: TakeSnapshot(s, run, step.name); break;
      case ScriptStep::Kind::Wait:
        if (run.now_micros < run.hold_until_micros) {
          if (ask != Ask::BlockingWait) return false;
          run.now_micros = run.hold_until_micros;
        }
        break;
      case ScriptStep::Kind::Idle:
        if (run.idle_left > 0) {
          if (ask == Ask::TimedWait) return false;
          if (ask == Ask::Poll) {
            --run.idle_left;
            return false;
          }
        }
        break;
      case ScriptStep::Kind::Key:
        s.keys.push_back(step.key);
        FinishStep(run);
        return true;
    }
    FinishStep(run);
  }
  return false;
}

// Ends a run that has been left without keys for an hour of virtual time.
void CheckQuietLimit(Surface& s, const HeadlessRun& run) {
  if (UsedUp(run) && s.keys.empty() && run.now_micros - run.used_up_at_micros >= kQuietLimitMicros) {
    std::fprintf(stderr, "key script used up and no key asked for in an hour of virtual time: ending\n");
    EndProgram(s, kLoopEndStatus);
  }
}

void Poll(Surface& s, HeadlessRun& run) {
  if (!s.keys.empty()) return;
  if (ReleaseKey(s, run, Ask::Poll)) return;
  run.now_micros += kPollStepMicros;
  CheckQuietLimit(s, run);
}

void Wait(Surface& s, HeadlessRun& run, double seconds) {
  if (!s.keys.empty()) return;
  if (seconds < 0) {
    if (ReleaseKey(s, run, Ask::BlockingWait)) return;
    // The script is used up and the program wants a key: the run is over.
    EndProgram(s, 0);
  }
  // A timed wait: time runs up to the limit unless a held key comes first.
  const int64_t limit = run.now_micros + ToMicros(seconds);
  for (;;) {
    if (ReleaseKey(s, run, Ask::TimedWait)) return;
    if (UsedUp(run) || run.steps[run.next].kind != ScriptStep::Kind::Wait) break;
    if (run.hold_until_micros > limit) break;
    run.now_micros = run.hold_until_micros;
  }
  run.now_micros = std::max(run.now_micros, limit);
  CheckQuietLimit(s, run);
}

void Sleep(Surface& s, HeadlessRun& run, double seconds) {
  if (seconds > 0) run.now_micros += ToMicros(seconds);
  CheckQuietLimit(s, run);
}

double Clock(const HeadlessRun& run) {
  const double t = run.start_seconds + static_cast<double>(run.now_micros) / kMicrosPerSecond;
  return std::fmod(t, 86400.0);
}

void End(const Surface& s, HeadlessRun& run) {
  if (run.ending) return;
  run.ending = true;
  TakeSnapshot(s, run, "end");
}

// Reads the whole script; standard input for "-". Plain stdio: a directory or
// a device that fails mid-read gives an error, not an exception.
bool ReadScriptText(const std::string& path, std::string& text, std::string& error) {
  const bool from_stdin = path == "-";
  const std::string shown = from_stdin ? "standard input" : "'" + path + "'";
  std::FILE* in = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) {
    error = "cannot read key script " + shown + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
  const bool failed = std::ferror(in) != 0;
  const int read_errno = errno;
  if (!from_stdin) std::fclose(in);
  if (failed) {
    error = "cannot read key script " + shown + ": " + std::strerror(read_errno);
    return false;
  }
  return true;
}

}  // namespace

bool LoadHeadlessConfig(const Options& options, HeadlessConfig& config, std::string& error) {
  config = HeadlessConfig{};
  config.snap_dir = options.snap_dir;
  if (!ParseClockTime(options.clock, config.start_seconds)) {
    error = "bad clock time '" + options.clock + "' (want HH:MM:SS)";
    return false;
  }
  if (options.keys.empty()) return true;
  std::string text;
  if (!ReadScriptText(options.keys, text, error)) return false;
  int line = 0;
  std::string message;
  if (!ParseKeyScript(text, config.steps, line, message)) {
    const std::string shown = options.keys == "-" ? "(standard input)" : options.keys;
    error = shown + ":" + std::to_string(line) + ": " + message;
    return false;
  }
  return true;
}

void AttachHeadless(Surface& s, HeadlessConfig config) {
  auto run = std::make_shared<HeadlessRun>();
  run->steps = std::move(config.steps);
  // The program may change its current directory (a shell "cd"); snapshots stay where the run began.
  if (!config.snap_dir.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(config.snap_dir, ec);
    run->snap_dir = ec ? config.snap_dir : absolute.string();
  }
  run->start_seconds = config.start_seconds;
  EnterStep(*run);
  s.front_end = FrontEnd{};
  s.front_end.poll = [run](Surface& surf) { Poll(surf, *run); };
  s.front_end.wait = [run](Surface& surf, double seconds) { Wait(surf, *run, seconds); };
  s.front_end.sleep = [run](Surface& surf, double seconds) { Sleep(surf, *run, seconds); };
  s.front_end.clock = [run](const Surface&) { return Clock(*run); };
  s.front_end.tone = [](Surface&, double, double) {};
  s.front_end.tick = [](Surface&) {};
  s.front_end.end = [run](Surface& surf, int) { End(surf, *run); };
}

}  // namespace surface
