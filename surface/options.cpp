// The command-line options every program takes before its own argument: most
// steer the headless front end; the SDL window reads --aspect and --scale.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "surface/options.h"

namespace surface {

namespace {

constexpr const char* kVersion = "4.2";

// Ends the program with status 2, so a caller needs no error path: the code after a call runs only
// when the check passed.
[[noreturn]] void FailOption(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
  std::exit(2);
}

// One or two digits in 0..max.
bool ParseClockField(std::string_view text, int max, int& value) {
  // The length limit keeps the sum at 99 or less, so it cannot overflow. The output may already be
  // changed when the result is false.
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

// Leading zeros are accepted, so "08" gives 8, while "0" and "17" are refused by the range check.
// As with the clock fields, a refused text can still have changed the output.
bool ParseScale(std::string_view text, int& scale) {
  if (text.empty() || text.size() > 2) return false;
  scale = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    scale = scale * 10 + (c - '0');
  }
  return scale >= 1 && scale <= 16;
}

// What an option does with its value: nothing is wrong, or the hint shown
// after "bad value in" for a value it cannot take.
using TakeValue = const char* (*)(const std::string& value, Options& o);

enum class OptionKind { Value, Flag, Help, Version };

// Takes a value that is `first` or `second` into `text`; the hint otherwise.
const char* TakeChoice(const std::string& value, std::string_view first, std::string_view second, std::string& text,
                       const char* hint) {
  if (value != first && value != second) return hint;
  text = value;
  return nullptr;
}

// Takes any value as it is into a text of the options.
template <std::string Options::*kText>
const char* TakeText(const std::string& value, Options& o) {
  o.*kText = value;
  return nullptr;
}

// One row per option, in the order --help lists them.
struct OptionRow {
  std::string_view name;   // as typed before any "="
  std::string_view usage;  // as --help shows it
  std::string_view help;
  OptionKind kind = OptionKind::Value;
  TakeValue take = nullptr;  // for a Value
  bool for_testing = false;  // listed under "For testing"
};

constexpr OptionRow kOptionRows[] = {
    {"--frontend", "--frontend=headless|sdl", "how the screen is shown (default: sdl when a display is available)",
     OptionKind::Value,
     [](const std::string& v, Options& o) { return TakeChoice(v, "headless", "sdl", o.frontend, "headless or sdl"); }},
    {"--keys", "--keys=SCRIPT", "key script to type, - for standard input (implies headless)", OptionKind::Value,
     TakeText<&Options::keys>},
    {"--snap-dir", "--snap-dir=DIR", "where snapshots of the screen are written (headless)", OptionKind::Value,
     TakeText<&Options::snap_dir>},
    {"--printer", "--printer=DEST", "printer: a file or device (appended) or |command (default LPT1.PRN)",
     OptionKind::Value, TakeText<&Options::printer>},
    {"--clock", "--clock=HH:MM:SS", "start of the virtual clock (headless, default 12:00:00)", OptionKind::Value,
     [](const std::string& v, Options& o) -> const char* {
       double seconds = 0;
       if (!ParseClockTime(v, seconds)) return "HH:MM:SS";
       o.clock = v;
       return nullptr;
     }},
    {"--aspect", "--aspect=4:3|1:1", "shape of the picture in the window (sdl, default 4:3)", OptionKind::Value,
     [](const std::string& v, Options& o) { return TakeChoice(v, "4:3", "1:1", o.aspect, "4:3 or 1:1"); }},
    {"--scale", "--scale=N", "starting window scale 1-16 (sdl, default the largest that fits)", OptionKind::Value,
     [](const std::string& v, Options& o) -> const char* { return ParseScale(v, o.scale) ? nullptr : "1-16"; }},
    {"--no-grab", "--no-grab", "leave the desktop's shortcuts (Alt+F4, Alt+Tab) to the desktop (sdl)",
     OptionKind::Flag},
    {"--state-dir", "--state-dir=DIR",
     "where interrupted saves are journaled and unsaved work is kept\n"
     "                           for recovery (headless; the window uses $XDG_STATE_HOME/PROGRAM)",
     OptionKind::Value, TakeText<&Options::state_dir>},
    {"--record", "--record=FILE", "write every key read to FILE as a key script (replay: --keys=FILE)",
     OptionKind::Value, TakeText<&Options::record>},
    {"--encoding", "--encoding=utf8|cp437", "text files' encoding (the editor; default: guessed from each file)",
     OptionKind::Value,
     [](const std::string& v, Options& o) { return TakeChoice(v, "utf8", "cp437", o.encoding, "utf8 or cp437"); }},
    {"--help", "--help", "show this text and exit", OptionKind::Help},
    {"--version", "--version", "show the version and exit", OptionKind::Version},
    {"--fail-file", "--fail-file=KIND:N",
     "make the N-th file operation of a kind fail: open, write, close\n"
     "                           or rename as on a damaged disk, full as a write on a full disk",
     OptionKind::Value,
     [](const std::string& v, Options& o) -> const char* {
       return ParseFileFault(v, o.file_faults) ? nullptr : "KIND:N, KIND open, write, full, close, rename or kill";
     },
     true},
};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

void PrintUsage(const char* program, const char* usage_argument) {
  std::printf("Usage: %s [OPTIONS] %s\nOptions come before the program's own argument:\n", program, usage_argument);
  bool testing_shown = false;
  for (const OptionRow& row : kOptionRows) {
    if (row.for_testing && !testing_shown) {
      std::printf("For testing (headless):\n");
      testing_shown = true;
    }
    std::printf("  %-24.*s %.*s\n", static_cast<int>(row.usage.size()), row.usage.data(),
                static_cast<int>(row.help.size()), row.help.data());
  }
}

// Carries out an option that takes no value (--no-grab, --help, --version).
void TakeFlag(const OptionRow& row, Options& o, const char* program, const char* usage_argument) {
  if (row.kind == OptionKind::Flag) {
    o.no_grab = true;
    return;
  }
  if (row.kind == OptionKind::Help) {
    PrintUsage(program, usage_argument);
  } else {
    std::printf("%s %s\n", program, kVersion);
  }
  std::fflush(stdout);
  std::exit(0);
}

// Takes the options up to the program's argument; returns the index of its first word.
int TakeOptions(int argc, char** argv, const char* program, const char* usage_argument, Options& o) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return i + 1;
    // "-" alone and anything not starting with a dash begins the program's argument.
    if (arg.size() < 2 || arg[0] != '-') break;
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const bool has_value = eq != std::string_view::npos;
    const std::string value = has_value ? std::string(arg.substr(eq + 1)) : std::string();
    const std::string shown(arg);
    const OptionRow* row = FindOption(name);
    if (row == nullptr) FailOption(program, "unknown option '" + shown + "'");
    if (row->kind != OptionKind::Value) {
      if (has_value) FailOption(program, "option '" + std::string(name) + "' takes no value");
      TakeFlag(*row, o, program, usage_argument);
      continue;
    }
    if (!has_value || value.empty()) FailOption(program, "option '" + std::string(name) + "' needs a value");
    if (const char* hint = row->take(value, o)) FailOption(program, "bad value in '" + shown + "' (" + hint + ")");
  }
  return i;
}

}  // namespace

bool ParseClockTime(const std::string& text, double& seconds) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  const std::string_view all = text;
  int h = 0, m = 0, sec = 0;
  // For "7:05:30" the colons are at 1 and 4, the fields are "7", "05" and "30", and the result is
  // 25200 + 300 + 30 = 25530. The last field takes everything after the second colon, so a third
  // colon fails there as a non-digit. The caller's value is set only when all three fields are
  // good.
  if (!ParseClockField(all.substr(0, first), 23, h) ||
      !ParseClockField(all.substr(first + 1, second - first - 1), 59, m) ||
      !ParseClockField(all.substr(second + 1), 59, sec)) {
    return false;
  }
  seconds = h * 3600.0 + m * 60.0 + sec;
  return true;
}

Options ParseOptions(int argc, char** argv, const char* program, const char* usage_argument) {
  Options o;
  o.program = program;
  int i = TakeOptions(argc, argv, program, usage_argument, o);
  for (int first = i; i < argc; ++i) {
    if (i > first) o.argument += ' ';
    o.argument += argv[i];
  }
  for (const auto& [given, option] :
       {std::pair{!o.keys.empty(), "--keys"}, std::pair{o.file_faults.kind != FileFaults::Kind::None, "--fail-file"}}) {
    if (!given) continue;
    if (o.frontend.empty()) o.frontend = "headless";
    if (o.frontend != "headless") FailOption(program, std::string(option) + " works only with --frontend=headless");
  }
  return o;
}

}  // namespace surface
