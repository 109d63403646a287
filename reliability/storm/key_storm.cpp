#include "reliability/storm/key_storm.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "surface/testing/program_run.h"

namespace storm {

namespace {

// A number below `bound` straight from the generator: slightly uneven, but the
// same everywhere, which the standard distributions do not promise.
uint32_t Below(std::mt19937& random, uint32_t bound) { return static_cast<uint32_t>(random() % bound); }

std::string Token(std::string_view inside) { return "<" + std::string(inside) + ">"; }

enum class StepKind {
  Character,
  Number,
  FileName,
  Space,
  NamedKey,
  Enter,
  Esc,
  AnyCharacter,
  AnyScanCode,
  Wait,
  Idle,
  Snap,
  Mouse
};

struct StepWeight {
  StepKind kind;
  uint32_t weight;
};

// How often each kind of step comes: mostly plain characters (the programs'
// commands are letters) and named keys, with Enter and Esc a little more often
// so that questions get answered and screens left, and now and then Del, a
// number and Enter, since some prompts ask again until they get a number in
// range, and a name and Enter, so that name prompts save and load files the
// storm saved before. Mouse events come as a hand makes them, anywhere on the
// canvas: clicks, drags, the right button and the wheel. Snapshots are rare:
// each costs a PNG.
constexpr StepWeight kStepWeights[] = {
    {StepKind::Character, 4450},  {StepKind::Number, 400}, {StepKind::FileName, 150}, {StepKind::Space, 800},
    {StepKind::NamedKey, 3000},   {StepKind::Enter, 300},  {StepKind::Esc, 200},      {StepKind::AnyCharacter, 300},
    {StepKind::AnyScanCode, 200}, {StepKind::Wait, 100},   {StepKind::Idle, 97},      {StepKind::Snap, 3},
    {StepKind::Mouse, 300},
};

StepKind PickKind(std::mt19937& random) {
  uint32_t total = 0;
  for (const StepWeight& w : kStepWeights) total += w.weight;
  uint32_t pick = Below(random, total);
  for (const StepWeight& w : kStepWeights) {
    if (pick < w.weight) return w.kind;
    pick -= w.weight;
  }
  return StepKind::Character;
}

// One step of the storm as script text, and how many script steps it takes.
std::string StormStep(std::mt19937& random, const std::vector<std::string>& named, long& steps) {
  steps = 1;
  switch (PickKind(random)) {
    case StepKind::Character: return TypedText(std::string(1, static_cast<char>('!' + Below(random, 94))));
    case StepKind::Number: {
      // Below 400: most of what the prompts ask for are screen positions and sizes.
      const std::string number = std::to_string(Below(random, 400));
      // Del first: in a field it blanks what was typed before.
      steps = static_cast<long>(number.size()) + 2;
      return "<Del> " + TypedText(number) + " <Enter>";
    }
    case StepKind::FileName: {
      // Few names, so that what one command saves another finds: plain, with
      // the extensions the programs add or ask for, and one with a folder.
      static constexpr const char* kNames[] = {"A", "PIC", "NOTE.TXT", "DATA.2AX", "SHOW", "sub/B"};
      const std::string name = kNames[Below(random, static_cast<uint32_t>(std::size(kNames)))];
      steps = static_cast<long>(name.size()) + 2;
      return "<Del> " + TypedText(name) + " <Enter>";
    }
    case StepKind::Space: return "<Space>";
    case StepKind::NamedKey: return named[Below(random, static_cast<uint32_t>(named.size()))];
    case StepKind::Enter: return "<Enter>";
    case StepKind::Esc: return "<Esc>";
    case StepKind::AnyCharacter: return Token("chr " + std::to_string(Below(random, 256)));
    case StepKind::AnyScanCode: return Token("nul " + std::to_string(Below(random, 256)));
    case StepKind::Wait: {
      const uint32_t hundredths = 1 + Below(random, 300);
      return Token("wait " + std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) +
                   std::to_string(hundredths % 10));
    }
    case StepKind::Idle: return Token("idle " + std::to_string(1 + Below(random, 30)));
    case StepKind::Mouse: {
      const auto point = [&] {
        const uint32_t x = Below(random, 640);
        return std::to_string(x) + " " + std::to_string(Below(random, 350));
      };
      switch (Below(random, 8)) {
        case 0: {
          // One after the other: the operands of + may be worked out in any order.
          const std::string from = point();
          return Token("drag " + from + " " + point());
        }
        case 1: return Token("rclick " + point());
        case 2: {
          const int notches = static_cast<int>(Below(random, 7)) - 3;
          return Token("wheel " + std::to_string(notches == 0 ? 1 : notches));
        }
        default: return Token("click " + point());
      }
    }
    case StepKind::Snap: break;
  }
  // Three names only, so snapshots never pile up.
  return Token("snap storm-" + std::to_string(1 + Below(random, 3)));
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool HasSanitizerReport(const std::string& output) {
  return output.find("ERROR: AddressSanitizer") != std::string::npos ||
         output.find("ERROR: LeakSanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

// The last part of a long output: a sanitizer report ends it.
std::string Tail(const std::string& output) {
  constexpr size_t kShown = 6000;
  return output.size() <= kShown ? output : "..." + output.substr(output.size() - kShown);
}

}  // namespace

std::vector<std::string> NamedKeyTokens() {
  std::vector<std::string> tokens = {
      "Enter",     "Esc",      "Tab",       "BkSp",      "Space",      "ShiftTab", "Up",    "Down",      "Left",
      "Right",     "Home",     "End",       "PgUp",      "PgDn",       "Ins",      "Del",   "Ctrl-Left", "Ctrl-Right",
      "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp", "Ctrl-PgDn", "Ctrl-Break", "Alt-=",    "Alt--", "lt",        "gt"};
  for (int f = 1; f <= 10; ++f) {
    for (const char* prefix : {"", "Shift-", "Ctrl-", "Alt-"}) tokens.push_back(prefix + ("F" + std::to_string(f)));
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    tokens.push_back(std::string("Alt-") + letter);
    tokens.push_back(std::string("Ctrl-") + letter);
  }
  for (char digit = '0'; digit <= '9'; ++digit) tokens.push_back(std::string("Alt-") + digit);
  for (std::string& t : tokens) t = Token(t);
  return tokens;
}

std::string TypedText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!out.empty()) out += ' ';
    // A character that means something to the script language is named; '#'
    // first on a line would make the line a comment.
    if (c == ' ') {
      out += "<Space>";
    } else if (c == '<') {
      out += "<lt>";
    } else if (c == '>') {
      out += "<gt>";
    } else if (c == '#') {
      out += "<chr 35>";
    } else {
      out += c;
    }
  }
  return out;
}

std::string StormScript(std::mt19937& random, long steps) {
  const std::vector<std::string> named = NamedKeyTokens();
  std::string script;
  long taken = 0;
  for (long i = 0; taken < steps; ++i) {
    long step_size = 1;
    std::string step = StormStep(random, named, step_size);
    // The last step is cut back to a single key rather than overshoot.
    if (taken + step_size > steps) {
      step = "<Enter>";
      step_size = 1;
    }
    script += step;
    script += i % 16 == 15 ? '\n' : ' ';
    taken += step_size;
  }
  return script + "\n" + Token(std::string("snap ") + kDoneSnapshot) + "\n";
}

std::string WriteSandbox(const std::string& folder, const std::string& work_dir, const std::string& exe) {
  const std::string no_programs = folder + "/no-programs";
  std::filesystem::create_directories(no_programs);
  std::filesystem::create_directories(work_dir);
  const std::string work = ShellQuoted(work_dir);
  // Sanitizer settings of the test run pass into the sandbox; nothing else does.
  std::string keep_env;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) keep_env += " --setenv " + std::string(name) + " " + ShellQuoted(value);
  }
  const std::string path = folder + "/sandbox.sh";
  std::ofstream out(path, std::ios::trunc);
  out << "#!/bin/sh\n"
      << "# Written by the key storm: runs the program where only the work folder is writable.\n"
      << "exec bwrap --ro-bind / / --dev /dev --proc /proc --bind " << work << " " << work
      << " --unshare-all --unshare-user --cap-drop ALL --die-with-parent --new-session --clearenv"
      << " --setenv PATH " << ShellQuoted(no_programs) << " --setenv HOME " << work << keep_env << " --chdir " << work
      << " -- " << ShellQuoted(exe) << " \"$@\"\n";
  out.close();
  chmod(path.c_str(), 0755);
  return path;
}

StormOutcome RunStorm(const StormTarget& target, uint32_t seed, long steps, const std::string& keep_dir) {
  StormOutcome outcome;
  const testing_support::ScratchFolder folder("storm-" + target.name);
  if (folder.path.empty()) {
    outcome.passed = false;
    outcome.failure = "no scratch folder for the storm";
    return outcome;
  }
  // The sandbox script sits outside the writable folder, so nothing the
  // program does can change how its next run is started.
  const std::string work = folder.path + "/work";
  const std::string sandbox = WriteSandbox(folder.path, work, target.exe);
  std::mt19937 random(seed);
  for (long typed = 0; typed < steps; typed += target.steps_per_run, ++outcome.runs) {
    const long count = std::min(target.steps_per_run, steps - typed);
    const std::string script = StormScript(random, count);
    std::error_code ignored;
    std::filesystem::remove_all(work + "/snaps", ignored);
    const testing_support::RunResult run = testing_support::RunProgram(sandbox, work, script);
    const bool normal_end = (run.status == 0 || run.status == 3) && !HasSanitizerReport(run.output);
    if (!normal_end) {
      outcome.passed = false;
      outcome.failure = target.name + " failed under the key storm with seed " + std::to_string(seed) + ", run " +
                        std::to_string(outcome.runs + 1) + " (steps " + std::to_string(typed + 1) + "-" +
                        std::to_string(typed + count) + "): exit status " + std::to_string(run.status) +
                        ".\nRepeat with STORM_SEED=" + std::to_string(seed) + " STORM_KEYS=" + std::to_string(steps);
      if (!keep_dir.empty()) {
        const std::string kept = keep_dir + "/storm-" + target.name + "-seed-" + std::to_string(seed) + "-run-" +
                                 std::to_string(outcome.runs + 1) + ".keys";
        testing_support::WriteWholeFile(kept, script);
        outcome.failure += "; the run's script is kept in " + kept;
      }
      outcome.failure += ".\nOutput:\n" + Tail(run.output);
      return outcome;
    }
    if (!testing_support::PathExists(work + "/snaps/" + kDoneSnapshot + ".txt")) ++outcome.quits;
  }
  return outcome;
}

}  // namespace storm
