// The headless front end: keys from a script, a virtual clock, snapshots out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "surface/key_script.h"
#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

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
