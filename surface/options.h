// Command-line options every program takes before its own argument.
#pragma once

#include <string>

#include "surface/files.h"

namespace surface {

struct Options {
  std::string frontend;            // "headless", "sdl", or empty (sdl when a display is available)
  std::string keys;                // key script path, "-" for standard input (headless)
  std::string snap_dir;            // where snapshots go (headless)
  std::string printer;             // printer destination
  std::string clock = "12:00:00";  // start of the virtual clock (headless)
  std::string aspect;              // "4:3" (default) or "1:1" (sdl)
  int scale = 0;                   // starting window scale, 0 = largest that fits (sdl)
  bool no_grab = false;            // leave the desktop's shortcuts to the desktop (sdl)
  std::string encoding;            // text files: "utf8", "cp437", or empty to guess each file's (editor)
  FileFaults file_faults;          // a file operation to fail on purpose (headless, for tests)
  std::string
      state_dir;        // where the save journal and recovery files are kept (headless; the window uses the XDG folder)
  std::string record;   // where every key read is written as a key script (both front ends)
  std::string program;  // the program's name, as its folders are named
  std::string argument;  // the program's own argument (the rest of the command line)
};

// Parses the options. Prints help or version and exits for --help/--version;
// prints a one-line error and exits with status 2 for a bad option.
Options ParseOptions(int argc, char** argv, const char* program, const char* usage_argument);

// Reads "HH:MM:SS" (hours 0-23) as seconds since midnight; false when malformed.
bool ParseClockTime(const std::string& text, double& seconds);

}  // namespace surface
