// The headless front end: keys from a script, a virtual clock, snapshots out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "surface/frontend.h"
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

// Attaches the headless front end to an initialised surface.
void AttachHeadless(Surface& s, HeadlessConfig config);

// Writes NAME.png, NAME.pgm (graphics mode) and NAME.txt into dir.
void WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name);

}  // namespace surface
