// The headless front end: keys from a script, a virtual clock, snapshots out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

// One step of a key script.
struct ScriptStep {
  enum class Kind { Key, Wait, Idle, Snap };
  Kind kind = Kind::Key;
  KeyString key;       // Key
  double seconds = 0;  // Wait
  int polls = 0;       // Idle
  std::string name;    // Snap
};

// Parses a key script; on error returns false with "line N: ..." in `error`.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);
// The same, giving the failing line number (from 1) and the message apart.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, int& error_line, std::string& message);

struct HeadlessConfig {
  std::vector<ScriptStep> steps;
  std::string snap_dir;          // empty: no snapshots
  double start_seconds = 43200;  // virtual clock at start
};

// Builds the configuration from the options: reads and parses the key script
// (a file, or standard input for "-"; none gives an empty script) and the
// clock. False with "SCRIPT:LINE: message" or a one-line reason in `error`.
bool LoadHeadlessConfig(const Options& options, HeadlessConfig& config, std::string& error);

// Attaches the headless front end to an initialised surface. The script's keys
// enter the type-ahead buffer one at a time, when the program asks for a key
// and the buffer is empty; snapshots of the script are written at that moment,
// before the next key. A poll that finds no key moves the virtual clock 1 ms;
// pauses and timed waits move it at once (a timed wait ends early at a key held
// by <wait S>; <idle N> counts only polls). A blocking wait gets past every
// hold. With the script used up, a blocking wait ends the run (status 0), and
// an hour of virtual time without a key ends it too (status 3); every end
// writes the snapshot "end" when there is a snap directory.
void AttachHeadless(Surface& s, HeadlessConfig config);

// Writes NAME.png, NAME.pgm (graphics mode) and NAME.txt into dir.
void WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name);

}  // namespace surface
