// The headless front end. Keys come from a script into the type-ahead buffer
// one at a time, so that every step of the script happens exactly when the
// program next asks for a key. Time is virtual: it starts at the --clock time,
// moves 1 ms at every poll that finds no key and jumps over pauses and waits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "surface/headless/headless.h"

namespace surface {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kPollStepMicros = 1000;
// A run whose script is used up ends after this much virtual time without a key.
constexpr int64_t kQuietLimitMicros = 3600 * kMicrosPerSecond;
constexpr int kBadScriptStatus = 1;
constexpr int kLoopEndStatus = 3;
constexpr int kSnapshotLostStatus = 4;

struct HeadlessRun {
  std::deque<ScriptStep> given;             // steps handed over whole, typed first
  std::unique_ptr<KeyScriptReader> script;  // then these, read only as they are needed
  std::string script_name;
  std::optional<ScriptStep> step;  // the step the script is at, once read
  bool used_up = false;
  std::string snap_dir;
  double start_seconds = 0;
  int64_t now_micros = 0;         // virtual time since the start
  int64_t step_from_micros = 0;   // when the step before the current one was done
  int64_t hold_until_micros = 0;  // while at a Wait step
  int idle_left = 0;              // while at an Idle step
  int64_t used_up_at_micros = 0;  // when the last step was done
  bool ending = false;
  SnapshotBuffersPtr snapshot_buffers;  // made at the first snapshot
};

enum class Ask { Poll, TimedWait, BlockingWait };

// Whole microseconds; a negative or NaN time counts as none, one beyond a year as a year.
int64_t ToMicros(double seconds) {
  constexpr double kYear = 366 * 86400.0;
  if (!(seconds >= 0)) return 0;
  return std::llround(std::min(seconds, kYear) * kMicrosPerSecond);
}

// A pause or timed wait of any positive length moves the clock by at least
// one poll step, as the window's millisecond clock does: a wait shorter than a
// microsecond must still pass, or a loop waiting for the clock never ends.
int64_t PauseMicros(double seconds) {
  if (!(seconds > 0)) return 0;
  const int64_t micros = ToMicros(seconds);
  return std::max(kPollStepMicros, (micros + kPollStepMicros - 1) / kPollStepMicros * kPollStepMicros);
}

[[noreturn]] void EndBadScript(Surface& s, HeadlessRun& run, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", run.script_name.c_str(), line, message.c_str());
  run.ending = true;  // the script was not used up, so there is no "end" to show
  EndProgram(s, kBadScriptStatus);
}

// The step the script is at, read when it is first needed; nullptr once the
// script is used up. A Wait's hold and an Idle's count start from when the
// step before was done, as though it had been read then.
const ScriptStep* CurrentStep(Surface& s, HeadlessRun& run) {
  if (run.step) return &*run.step;
  if (run.used_up) return nullptr;
  ScriptStep next;
  bool have = false;
  if (!run.given.empty()) {
    next = std::move(run.given.front());
    run.given.pop_front();
    have = true;
  } else if (run.script) {
    int line = 0;
    std::string message;
    switch (ReadScriptStep(*run.script, next, line, message)) {
      case ScriptRead::Step: have = true; break;
      case ScriptRead::End: break;
      case ScriptRead::Error: EndBadScript(s, run, line, message);
    }
  }
  if (!have) {
    run.used_up = true;
    run.used_up_at_micros = run.step_from_micros;
    run.script.reset();
    return nullptr;
  }
  if (next.kind == ScriptStep::Kind::Wait) run.hold_until_micros = run.step_from_micros + ToMicros(next.seconds);
  if (next.kind == ScriptStep::Kind::Idle) run.idle_left = next.polls;
  run.step = std::move(next);
  return &*run.step;
}

bool UsedUp(Surface& s, HeadlessRun& run) { return CurrentStep(s, run) == nullptr; }

void FinishStep(HeadlessRun& run) {
  run.step.reset();
  run.step_from_micros = run.now_micros;
}

// A snapshot that cannot be written ends the run: what it was to show is lost.
void TakeSnapshot(Surface& s, HeadlessRun& run, const std::string& name) {
  if (run.snap_dir.empty()) return;
  if (!run.snapshot_buffers) run.snapshot_buffers = MakeSnapshotBuffers();
  if (WriteSnapshot(s, run.snap_dir, name, *run.snapshot_buffers)) return;
  std::fprintf(stderr, "ending the run: a snapshot was lost\n");
  EndProgram(s, kSnapshotLostStatus);
}

// Works through the script up to the next key and pushes it; false when the
// key is still held back (or the script is used up). A blocking wait gets past
// every hold, moving the clock on as far as a Wait step needs.
bool ReleaseKey(Surface& s, HeadlessRun& run, Ask ask) {
  while (const ScriptStep* step = CurrentStep(s, run)) {
    switch (step->kind) {
      case ScriptStep::Kind::Snap: TakeSnapshot(s, run, step->name); break;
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
        s.keys.push_back(step->key);
        FinishStep(run);
        return true;
      case ScriptStep::Kind::Mouse:
        for (const MouseEvent& event : step->mouse) s.keys.push_back(MouseKey(event));
        FinishStep(run);
        return true;
    }
    FinishStep(run);
  }
  return false;
}

// Ends a run that has been left without keys for an hour of virtual time.
void CheckQuietLimit(Surface& s, HeadlessRun& run) {
  if (s.keys.empty() && UsedUp(s, run) && run.now_micros - run.used_up_at_micros >= kQuietLimitMicros) {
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
  const int64_t limit = run.now_micros + PauseMicros(seconds);
  for (;;) {
    if (ReleaseKey(s, run, Ask::TimedWait)) return;
    const ScriptStep* step = CurrentStep(s, run);
    if (!step || step->kind != ScriptStep::Kind::Wait) break;
    if (run.hold_until_micros > limit) break;
    run.now_micros = run.hold_until_micros;
  }
  run.now_micros = std::max(run.now_micros, limit);
  CheckQuietLimit(s, run);
}

void Sleep(Surface& s, HeadlessRun& run, double seconds) {
  run.now_micros += PauseMicros(seconds);
  CheckQuietLimit(s, run);
}

double Clock(const HeadlessRun& run) {
  const double t = run.start_seconds + static_cast<double>(run.now_micros) / kMicrosPerSecond;
  return std::fmod(t, 86400.0);
}

void End(Surface& s, HeadlessRun& run) {
  if (run.ending) return;
  run.ending = true;
  TakeSnapshot(s, run, "end");
}

// Opens the key script; standard input for "-". A script that is a file is
// read through once first, keeping nothing, so that a bad one runs nothing.
bool OpenScript(const std::string& path, HeadlessConfig& config, std::string& error) {
  const bool from_stdin = path == "-";
  const std::string shown = from_stdin ? "standard input" : "'" + path + "'";
  const auto fail = [&](int e) {
    error = "cannot read key script " + shown + ": " + std::strerror(e);
    return false;
  };
  auto script = std::make_unique<KeyScriptReader>();
  script->fd = from_stdin ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  script->owns_fd = !from_stdin;
  if (script->fd < 0) return fail(errno);
  struct stat st {};
  if (fstat(script->fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  config.script_name = from_stdin ? "(standard input)" : path;
  if (S_ISREG(st.st_mode)) {
    const off_t start = lseek(script->fd, 0, SEEK_CUR);
    KeyScriptReader check;
    check.fd = script->fd;
    ScriptStep step;
    int line = 0;
    std::string message;
    for (;;) {
      const ScriptRead read = ReadScriptStep(check, step, line, message);
      if (read == ScriptRead::End) break;
      if (read == ScriptRead::Error) {
        error = config.script_name + ":" + std::to_string(line) + ": " + message;
        return false;
      }
    }
    if (start < 0 || lseek(script->fd, start, SEEK_SET) != start) return fail(errno);
  }
  config.script = std::move(script);
  return true;
}

}  // namespace

bool LoadHeadlessConfig(const Options& options, HeadlessConfig& config, std::string& error) {
  config = HeadlessConfig{};
  config.snap_dir = options.snap_dir;
  config.file_faults = options.file_faults;
  if (!ParseClockTime(options.clock, config.start_seconds)) {
    error = "bad clock time '" + options.clock + "' (want HH:MM:SS)";
    return false;
  }
  if (options.keys.empty()) return true;
  return OpenScript(options.keys, config, error);
}

void AttachHeadless(Surface& s, HeadlessConfig config) {
  auto run = std::make_shared<HeadlessRun>();
  run->given.assign(std::make_move_iterator(config.steps.begin()), std::make_move_iterator(config.steps.end()));
  run->script = std::move(config.script);
  run->script_name = config.script_name.empty() ? "key script" : config.script_name;
  // The program may change its current directory (a shell "cd"); snapshots stay where the run began.
  if (!config.snap_dir.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(config.snap_dir, ec);
    run->snap_dir = ec ? config.snap_dir : absolute.string();
  }
  run->start_seconds = config.start_seconds;
  s.file_faults = config.file_faults;
  s.front_end = FrontEnd{};
  s.front_end.poll = [run](Surface& surf) { Poll(surf, *run); };
  s.front_end.wait = [run](Surface& surf, double seconds) { Wait(surf, *run, seconds); };
  s.front_end.sleep = [run](Surface& surf, double seconds) { Sleep(surf, *run, seconds); };
  s.front_end.clock = [run](const Surface&) { return Clock(*run); };
  s.front_end.tone = [](Surface&, double, double) {};
  s.front_end.tick = [](Surface&) {};
  s.front_end.end = [run](Surface& surf, int) { End(surf, *run); };
  s.front_end.keys_used_up = [run](Surface& surf) { return surf.keys.empty() && UsedUp(surf, *run); };
}

}  // namespace surface
