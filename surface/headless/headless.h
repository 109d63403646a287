// The headless front end: keys from a script, a virtual clock, snapshots out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

// One step of a key script.
struct ScriptStep {
  enum class Kind { Key, Wait, Idle, Snap, Mouse };
  Kind kind = Kind::Key;
  KeyString key;                  // Key
  std::vector<MouseEvent> mouse;  // Mouse: typed together, in order
  double seconds = 0;             // Wait
  int polls = 0;                  // Idle
  std::string name;               // Snap
};

// A key script read a step at a time as the run needs it: from a file
// descriptor (a file, standard input, a pipe being typed into) or from bytes
// put into `pending`. It holds only the token it is at, so a script may be as
// long as it likes, or never end.
struct KeyScriptReader {
  int fd = -1;           // where more bytes come from; -1: only `pending`
  bool owns_fd = false;  // closed with the reader (standard input is not)
  std::string pending;   // bytes read but not yet parsed, from `at` on
  size_t at = 0;
  bool source_done = false;  // no more bytes will come
  int line = 1;              // the line being read, from 1
  bool at_line_start = true;
  bool at_script_start = true;

  KeyScriptReader() = default;
  KeyScriptReader(const KeyScriptReader&) = delete;
  KeyScriptReader& operator=(const KeyScriptReader&) = delete;
  ~KeyScriptReader();
};

enum class ScriptRead { Step, End, Error };

// Reads the next step. At Error, `error_line` (from 1) and `message` tell
// what is wrong where; the reader then has nothing more to give.
ScriptRead ReadScriptStep(KeyScriptReader& r, ScriptStep& step, int& error_line, std::string& message);

// Parses a key script; on error returns false with "line N: ..." in `error`.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);
// The same, giving the failing line number (from 1) and the message apart.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, int& error_line, std::string& message);

struct HeadlessConfig {
  std::vector<ScriptStep> steps;            // typed first (tests give their scripts this way)
  std::unique_ptr<KeyScriptReader> script;  // then the steps read from here, as they are needed
  std::string script_name;                  // how messages name the script
  std::string snap_dir;                     // empty: no snapshots
  double start_seconds = 43200;             // virtual clock at start
  FileFaults file_faults;                   // failures the file layer is to make
};

// Builds the configuration from the options: opens the key script (a file, or
// standard input for "-"; none gives an empty script) and reads the clock and
// the failures to make. A script that is a file is checked whole first, so a
// bad one runs nothing; one from a pipe is read only as the run goes, and a bad
// line there ends the run when it is reached (status 1).
// False with "SCRIPT:LINE: message" or a one-line reason in `error`.
bool LoadHeadlessConfig(const Options& options, HeadlessConfig& config, std::string& error);

// Attaches the headless front end to an initialised surface. The script's keys
// enter the type-ahead buffer one at a time (a mouse step's events together),
// when the program asks for a key and the buffer is empty; snapshots of the script are written at that moment,
// before the next key. A poll that finds no key moves the virtual clock 1 ms;
// pauses and timed waits move it at once (a timed wait ends early at a key held
// by <wait S>; <idle N> counts only polls). A blocking wait gets past every
// hold. With the script used up, a blocking wait ends the run (status 0), and
// an hour of virtual time without a key ends it too (status 3); every end
// writes the snapshot "end" when there is a snap directory. A snapshot that
// cannot be written ends the run at once with status 4, since what it was to
// show is lost.
void AttachHeadless(Surface& s, HeadlessConfig config);

// What snapshots keep from one to the next: buffers that, made fresh for
// each, would come from the system page by page.
struct SnapshotBuffers;
struct SnapshotBuffersDeleter {
  void operator()(SnapshotBuffers* buffers) const;
};
using SnapshotBuffersPtr = std::unique_ptr<SnapshotBuffers, SnapshotBuffersDeleter>;
SnapshotBuffersPtr MakeSnapshotBuffers();

// Writes NAME.png, NAME.pgm (graphics mode) and NAME.txt into dir, with the
// caller's buffers; false, after a line on standard error, when they cannot
// all be written.
bool WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name, SnapshotBuffers& buffers);
// Writes only the picture of what is shown, at 1:1 in its 16 colours, as the
// PNG file `path` (through a temporary beside it); false when it cannot.
bool WriteShownPicture(const Surface& s, const std::string& path);
// The same with buffers of its own, for a snapshot now and then.
bool WriteSnapshot(const Surface& s, const std::string& dir, const std::string& name);

}  // namespace surface
