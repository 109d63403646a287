// Key storms: seeded random key scripts typed into a whole program through
// the headless front end, in a sandbox where whatever shell command the storm
// happens to type can write only in the storm's own folder.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace storm {

// Every named key of the key-script language (README's list), as tokens.
std::vector<std::string> NamedKeyTokens();

// Text as key-script tokens that type exactly its characters (printable ASCII).
std::string TypedText(std::string_view text);

// The snapshot a storm script takes after its last key: its presence tells a
// script that was typed to its end from a program that quit before.
constexpr char kDoneSnapshot[] = "storm-done";

// `steps` random script steps from `random`, 16 tokens to a line: mostly
// characters and named keys, now and then any character or scan code, a
// number and Enter, a wait, an idle spell or a snapshot; then the done
// snapshot. The same generator state gives the same script on every platform
// (no standard distributions are used).
std::string StormScript(std::mt19937& random, long steps);

// A program under a storm and how many steps each of its runs takes.
struct StormTarget {
  std::string name;  // for folder names and messages
  std::string exe;
  long steps_per_run = 2000;  // short enough that a quit early in a run loses little
};

struct StormOutcome {
  bool passed = true;
  std::string failure;  // what went wrong, with the seed and how to repeat it
  int runs = 0;
  int quits = 0;  // runs the program ended itself (a confirmed quit) before its script did
};

// Types `steps` storm steps from `seed` into the program, in runs of at most
// steps_per_run, one after another in one sandboxed folder (so later runs find
// the files earlier ones saved). Every run must end as a normal run does:
// status 0 (script used up, or a confirmed quit) or 3 (polling after the
// script), with no sanitizer report. A failing run's script is kept in
// `keep_dir` when it is not empty.
StormOutcome RunStorm(const StormTarget& target, uint32_t seed, long steps, const std::string& keep_dir);

// Writes `folder`/sandbox.sh, which runs `exe` with its arguments under
// bubblewrap: the whole file tree read-only but `work_dir` (made the current
// directory), a new /dev and /proc, new user, process, IPC and network
// namespaces, no capabilities, and a cleared environment with PATH an empty
// folder and HOME the work folder. Returns its path.
std::string WriteSandbox(const std::string& folder, const std::string& work_dir, const std::string& exe);

}  // namespace storm
