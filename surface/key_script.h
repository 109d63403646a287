// The key-script language, read and written: white-space separated tokens;
// a line whose first non-blank character is '#' is a comment; a bracket token
// names one key, a control step (<wait S>, <idle N>, <snap NAME>) or a mouse
// step (<click X Y>, <rclick X Y>, <drag X1 Y1 X2 Y2>, <wheel N>), anything
// else types its characters (UTF-8, as CP437 codes). The headless front end
// types scripts; a recording (--record) writes every key read in this form
// (keys only: a single press or release of the mouse has no token).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "surface/keyboard.h"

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

// Every name a bracket token takes for a key ("Enter", "F1", "Alt-X", ...).
std::vector<std::string> KeyNames();

// The token that types `key` when read back: a named key such as <Enter> or
// <F1>, the character itself for a printable one (as UTF-8), else <chr N> or
// <nul N>. Any key of one character or NUL + one byte has one; a longer or
// odd key string gives its bytes as <chr N> tokens, one key each.
std::string KeyScriptToken(const KeyString& key);
// "<wait S>" for `seconds` rounded to a tenth; empty when that is 0.
std::string WaitToken(double seconds);

}  // namespace surface
