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

[[noreturn]] void FailOption(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
  std::exit(2);
}

void PrintUsage(const char* program, const char* usage_argument) {
  std::printf(
      "Usage: %s [OPTIONS] %s\n"
      "Options come before the program's own argument:\n"
      "  --frontend=headless|sdl  how the screen is shown (default: sdl when a display is available)\n"
      "  --keys=SCRIPT            key script to type, - for standard input (implies headless)\n"
      "  --snap-dir=DIR           where snapshots of the screen are written (headless)\n"
      "  --printer=DEST           printer: a file or device (appended) or |command (default LPT1.PRN)\n"
      "  --clock=HH:MM:SS         start of the virtual clock (headless, default 12:00:00)\n"
      "  --aspect=4:3|1:1         shape of the picture in the window (sdl, default 4:3)\n"
      "  --scale=N                starting window scale 1-16 (sdl, default the largest that fits)\n"
      "  --no-grab                leave the desktop's shortcuts (Alt+F4, Alt+Tab) to the desktop (sdl)\n"
      "  --state-dir=DIR          where interrupted saves are journaled and unsaved work is kept\n"
      "                           for recovery (headless; the window uses $XDG_STATE_HOME/PROGRAM)\n"
      "  --record=FILE            write every key read to FILE as a key script (replay: --keys=FILE)\n"
      "  --encoding=utf8|cp437    text files' encoding (the editor; default: guessed from each file)\n"
      "  --help                   show this text and exit\n"
      "  --version                show the version and exit\n"
      "For testing (headless):\n"
      "  --fail-file=KIND:N       make the N-th file operation of a kind fail: open, write, close\n"
      "                           or rename as on a damaged disk, full as a write on a full disk\n",
      program, usage_argument);
}

// One or two digits in 0..max.
bool ParseClockField(std::string_view text, int max, int& value) {
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

bool ParseScale(std::string_view text, int& scale) {
  if (text.empty() || text.size() > 2) return false;
  scale = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    scale = scale * 10 + (c - '0');
  }
  return scale >= 1 && scale <= 16;
}

}  // namespace

bool ParseClockTime(const std::string& text, double& seconds) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  const std::string_view all = text;
  int h = 0, m = 0, sec = 0;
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
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    // "-" alone and anything not starting with a dash begins the program's argument.
    if (arg.size() < 2 || arg[0] != '-') break;
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const bool has_value = eq != std::string_view::npos;
    const std::string value = has_value ? std::string(arg.substr(eq + 1)) : std::string();
    const std::string shown(arg);
    if (name == "--help" || name == "--version") {
      if (has_value) FailOption(program, "option '" + std::string(name) + "' takes no value");
      if (name == "--help") {
        PrintUsage(program, usage_argument);
      } else {
        std::printf("%s %s\n", program, kVersion);
      }
      std::fflush(stdout);
      std::exit(0);
    }
    if (name == "--no-grab") {
      if (has_value) FailOption(program, "option '--no-grab' takes no value");
      o.no_grab = true;
      continue;
    }
    const bool known = name == "--frontend" || name == "--keys" || name == "--snap-dir" || name == "--printer" ||
                       name == "--clock" || name == "--aspect" || name == "--scale" || name == "--fail-file" ||
                       name == "--state-dir" || name == "--encoding" || name == "--record";
    if (!known) FailOption(program, "unknown option '" + shown + "'");
    if (!has_value || value.empty()) FailOption(program, "option '" + std::string(name) + "' needs a value");
    if (name == "--frontend") {
      if (value != "headless" && value != "sdl") FailOption(program, "bad value in '" + shown + "' (headless or sdl)");
      o.frontend = value;
    } else if (name == "--keys") {
      o.keys = value;
    } else if (name == "--snap-dir") {
      o.snap_dir = value;
    } else if (name == "--state-dir") {
      o.state_dir = value;
    } else if (name == "--record") {
      o.record = value;
    } else if (name == "--printer") {
      o.printer = value;
    } else if (name == "--clock") {
      double seconds = 0;
      if (!ParseClockTime(value, seconds)) FailOption(program, "bad value in '" + shown + "' (HH:MM:SS)");
      o.clock = value;
    } else if (name == "--fail-file") {
      if (!ParseFileFault(value, o.file_faults)) {
        FailOption(program, "bad value in '" + shown + "' (KIND:N, KIND open, write, full, close, rename or kill)");
      }
    } else if (name == "--encoding") {
      if (value != "utf8" && value != "cp437") FailOption(program, "bad value in '" + shown + "' (utf8 or cp437)");
      o.encoding = value;
    } else if (name == "--aspect") {
      if (value != "4:3" && value != "1:1") FailOption(program, "bad value in '" + shown + "' (4:3 or 1:1)");
      o.aspect = value;
    } else {
      if (!ParseScale(value, o.scale)) FailOption(program, "bad value in '" + shown + "' (1-16)");
    }
  }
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
