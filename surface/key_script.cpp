// The key-script language (see key_script.h): its reader, which the headless
// front end types from, and its writer, which recordings are made with.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "surface/cp437.h"
#include "surface/key_script.h"
#include "surface/surface.h"

namespace surface {

namespace {

struct NamedKey {
  std::string name;
  KeyString key;
};

std::vector<NamedKey> BuildKeyTable() {
  std::vector<NamedKey> table = {
      {"Enter", KeyString(1, kEnter)},
      {"Esc", KeyString(1, kEsc)},
      {"Tab", KeyString(1, kTab)},
      {"BkSp", KeyString(1, kBackspace)},
      {"Space", " "},
      {"lt", "<"},
      {"gt", ">"},
      {"ShiftTab", ExtendedKey(scan::kShiftTab)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"PgUp", ExtendedKey(scan::kPgUp)},
      {"PgDn", ExtendedKey(scan::kPgDn)},
      {"Ins", ExtendedKey(scan::kIns)},
      {"Del", ExtendedKey(scan::kDel)},
      {"Ctrl-Left", ExtendedKey(scan::kCtrlLeft)},
      {"Ctrl-Right", ExtendedKey(scan::kCtrlRight)},
      {"Ctrl-Home", ExtendedKey(scan::kCtrlHome)},
      {"Ctrl-End", ExtendedKey(scan::kCtrlEnd)},
      {"Ctrl-PgUp", ExtendedKey(scan::kCtrlPgUp)},
      {"Ctrl-PgDn", ExtendedKey(scan::kCtrlPgDn)},
      {"Ctrl-Break", ExtendedKey(scan::kCtrlBreak)},
      {"Alt--", ExtendedKey(scan::kAltMinus)},
      {"Alt-=", ExtendedKey(scan::kAltEquals)},
  };
  for (int f = 0; f < 10; ++f) {
    const std::string name = "F" + std::to_string(f + 1);
    table.push_back({name, ExtendedKey(scan::kF1 + f)});
    table.push_back({"Shift-" + name, ExtendedKey(scan::kShiftF1 + f)});
    table.push_back({"Ctrl-" + name, ExtendedKey(scan::kCtrlF1 + f)});
    table.push_back({"Alt-" + name, ExtendedKey(scan::kAltF1 + f)});
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    table.push_back({std::string("Alt-") + letter, ExtendedKey(scan::AltLetter(letter))});
    table.push_back({std::string("Ctrl-") + letter, KeyString(1, static_cast<char>(letter - 'A' + 1))});
  }
  // Alt-1 .. Alt-9 are 120-128 and Alt-0 follows them at 129.
  for (int d = 1; d <= 9; ++d) table.push_back({"Alt-" + std::to_string(d), ExtendedKey(scan::kAlt1 + d - 1)});
  table.push_back({"Alt-0", ExtendedKey(scan::kAlt1 + 9)});
  return table;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

const std::vector<NamedKey>& KeyTable() {
  static const std::vector<NamedKey> table = BuildKeyTable();
  return table;
}

std::optional<KeyString> LookUpKey(std::string_view name) {
  for (const NamedKey& k : KeyTable()) {
    if (SameName(k.name, name)) return k.key;
  }
  return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A whole non-negative integer of at most nine digits.
std::optional<long> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Seconds as digits with an optional fraction ("5", "0.25", ".5"), up to a million.
std::optional<double> ParseSeconds(std::string_view text) {
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole.empty() && frac.empty()) return std::nullopt;
  if (frac.find('.') != std::string_view::npos) return std::nullopt;
  for (std::string_view part : {whole, frac}) {
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  }
  if (whole.size() > 7) return std::nullopt;
  // Summed by hand: strtod would follow the locale's decimal point.
  double value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  double scale = 0.1;
  for (char c : frac) {
    value += (c - '0') * scale;
    scale /= 10;
  }
  if (value > 1e6) return std::nullopt;
  return value;
}

bool ValidSnapName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

// The blank-separated words of `text`.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// <click X Y>, <rclick X Y>, <drag X1 Y1 X2 Y2> (canvas pixels) and <wheel N>
// (notches, negative away from the user): the mouse events a person's hand makes.
bool ParseMouse(std::string_view word, std::string_view args, const std::string& shown, ScriptStep& step,
                std::string& message) {
  using Kind = MouseEvent::Kind;
  const std::vector<std::string_view> words = Words(args);
  step.kind = ScriptStep::Kind::Mouse;
  step.mouse.clear();
  if (SameName(word, "wheel")) {
    const bool negative = words.size() == 1 && !words[0].empty() && words[0][0] == '-';
    const auto count = words.size() == 1 ? ParseCount(words[0].substr(negative ? 1 : 0)) : std::nullopt;
    if (!count || *count == 0 || *count > 127) {
      message = "bad number in " + shown + " (notches, 1 to 127 or -1 to -127)";
      return false;
    }
    step.mouse.push_back({Kind::Wheel, 0, 0, static_cast<int>(negative ? -*count : *count)});
    return true;
  }
  const bool drag = SameName(word, "drag");
  std::vector<int> at;
  for (size_t i = 0; i < words.size(); ++i) {
    const auto value = ParseCount(words[i]);
    if (!value || *value >= (i % 2 == 0 ? kWidth : kHeight)) break;
    at.push_back(static_cast<int>(*value));
  }
  if (at.size() != words.size() || at.size() != (drag ? 4u : 2u)) {
    message = "bad point in " + shown + (drag ? " (X1 Y1 X2 Y2" : " (X Y") + ", canvas pixels 0-639 and 0-349)";
    return false;
  }
  if (SameName(word, "rclick")) {
    step.mouse.push_back({Kind::Cancel, at[0], at[1], 0});
    return true;
  }
  step.mouse.push_back({Kind::Press, at[0], at[1], 0});
  if (drag) step.mouse.push_back({Kind::Drag, at[2], at[3], 0});
  step.mouse.push_back({Kind::Release, at[drag ? 2 : 0], at[drag ? 3 : 1], 0});
  return true;
}

// Turns the inside of one bracket token into a step; false with a message.
bool ParseBracket(std::string_view inside, ScriptStep& step, std::string& message) {
  const std::string shown = "<" + std::string(inside) + ">";
  if (auto key = LookUpKey(inside)) {
    step.kind = ScriptStep::Kind::Key;
    step.key = *key;
    return true;
  }
  // The forms with arguments: a word, blanks, then the arguments.
  const size_t blank = inside.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    message = "unknown token " + shown;
    return false;
  }
  const std::string_view word = inside.substr(0, blank);
  if (SameName(word, "click") || SameName(word, "rclick") || SameName(word, "drag") || SameName(word, "wheel")) {
    return ParseMouse(word, inside.substr(blank), shown, step, message);
  }
  const size_t arg_start = inside.find_first_not_of(" \t", blank);
  const std::string_view arg = arg_start == std::string_view::npos ? std::string_view{} : inside.substr(arg_start);
  if (arg.find_first_of(" \t") != std::string_view::npos) {
    message = "unknown token " + shown;
    return false;
  }
  if (SameName(word, "nul") || SameName(word, "chr")) {
    const auto code = ParseCount(arg);
    if (!code || *code > 255) {
      message = "bad number in " + shown + " (0-255)";
      return false;
    }
    step.kind = ScriptStep::Kind::Key;
    step.key = SameName(word, "nul") ? ExtendedKey(static_cast<int>(*code)) : KeyString(1, static_cast<char>(*code));
    return true;
  }
  if (SameName(word, "wait")) {
    const auto seconds = ParseSeconds(arg);
    if (!seconds) {
      message = "bad number in " + shown + " (seconds, e.g. 5 or 0.5)";
      return false;
    }
    step.kind = ScriptStep::Kind::Wait;
    step.seconds = *seconds;
    return true;
  }
  if (SameName(word, "idle")) {
    const auto polls = ParseCount(arg);
    if (!polls) {
      message = "bad number in " + shown + " (a count of polls)";
      return false;
    }
    step.kind = ScriptStep::Kind::Idle;
    step.polls = static_cast<int>(*polls);
    return true;
  }
  if (SameName(word, "snap")) {
    if (!ValidSnapName(arg)) {
      message = "bad snapshot name in " + shown + " (letters, digits, - and _ only)";
      return false;
    }
    step.kind = ScriptStep::Kind::Snap;
    step.name = std::string(arg);
    return true;
  }
  message = "unknown token " + shown;
  return false;
}

// The key of one character of plain text (UTF-8, up to four bytes of the
// run it begins); false with a message when it has none.
bool CharacterKey(std::string_view run, size_t& used, ScriptStep& step, std::string& message) {
  size_t pos = 0;
  const char32_t c = DecodeUtf8(run, pos);
  const std::string_view raw = run.substr(0, pos);
  used = pos;
  const int code = UnicodeToCp437(c);
  if (c == 0xFFFD && raw != "\xEF\xBF\xBD") {
    message = "text is not valid UTF-8";
    return false;
  }
  if (c < 0x20 || c == 0x7F) {
    message = "control character " + std::to_string(c) + " in text (write <chr " + std::to_string(c) + ">)";
    return false;
  }
  if (code < 0) {
    message = "character " + std::string(raw) + " has no code page 437 form";
    return false;
  }
  // Set field by field: a script is mostly characters, and a whole new step costs more.
  step.kind = ScriptStep::Kind::Key;
  step.key.assign(1, static_cast<char>(code));
  step.seconds = 0;
  step.polls = 0;
  step.name.clear();
  step.mouse.clear();
  return true;
}

// The longest bracket token read: every valid one is far shorter.
constexpr size_t kMaxBracketBytes = 256;
constexpr size_t kReadPiece = 4096;

// Makes at least `count` bytes from the reader's position available, unless
// the source ends first; false with a message when it cannot be read.
bool Fill(KeyScriptReader& r, size_t count, std::string& message) {
  while (r.pending.size() - r.at < count && !r.source_done) {
    if (r.at > 0) {  // what was parsed is dropped, so the buffer stays one piece or so
      r.pending.erase(0, r.at);
      r.at = 0;
    }
    if (r.fd < 0) {
      r.source_done = true;
      break;
    }
    char piece[kReadPiece];
    // read(), not a buffered stream: a script typed into a pipe is used as it
    // arrives instead of once a whole buffer is full.
    const ssize_t got = read(r.fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      message = std::string("cannot read the script: ") + std::strerror(errno);
      r.source_done = true;
      return false;
    }
    if (got == 0) r.source_done = true;
    r.pending.append(piece, static_cast<size_t>(got));
  }
  return true;
}

// The byte `ahead` places past the reader's position, or -1 past the end.
int Peek(KeyScriptReader& r, size_t ahead, bool& failed, std::string& message) {
  if (!Fill(r, ahead + 1, message)) failed = true;
  if (r.pending.size() - r.at <= ahead) return -1;
  return static_cast<unsigned char>(r.pending[r.at + ahead]);
}

}  // namespace

KeyScriptReader::~KeyScriptReader() {
  if (owns_fd && fd >= 0) close(fd);
}

namespace {

// Passes over a comment line up to its line end, without keeping it; false
// when the script could not be read.
bool SkipComment(KeyScriptReader& r, std::string& message) {
  bool failed = false;
  while (Peek(r, 0, failed, message) >= 0) {
    const size_t end = r.pending.find('\n', r.at);
    r.at = end == std::string::npos ? r.pending.size() : end;
    if (end != std::string::npos) break;
  }
  return !failed;
}

// The step of the bracket token at the reader's position ('<' there); false
// with a message for one unclosed, too long or unknown.
bool ReadBracketStep(KeyScriptReader& r, ScriptStep& step, std::string& message) {
  bool failed = false;
  size_t close_at = 1;
  for (;; ++close_at) {
    const int b = Peek(r, close_at, failed, message);
    if (failed) return false;
    if (b == '>') break;
    if (b < 0 || b == '\n') {
      message = "unclosed '<' (write <lt> for the character <)";
      return false;
    }
    if (close_at > kMaxBracketBytes) {
      message = "token longer than " + std::to_string(kMaxBracketBytes) + " bytes";
      return false;
    }
  }
  step = ScriptStep{};
  if (!ParseBracket(std::string_view(r.pending).substr(r.at + 1, close_at - 1), step, message)) return false;
  r.at += close_at + 1;
  return true;
}

// The step of one character of plain text, which runs to the next blank or
// bracket; false with a message for one that is no key.
bool ReadCharacterStep(KeyScriptReader& r, ScriptStep& step, std::string& message) {
  bool failed = false;
  Peek(r, 3, failed, message);  // a character takes four bytes at most
  if (failed) return false;
  const std::string_view ahead = std::string_view(r.pending).substr(r.at, 4);
  size_t run = 1;
  while (run < ahead.size() && !IsBlank(ahead[run]) && ahead[run] != '<') ++run;
  size_t used = 0;
  if (!CharacterKey(ahead.substr(0, run), used, step, message)) return false;
  r.at += used;
  return true;
}

}  // namespace

ScriptRead ReadScriptStep(KeyScriptReader& r, ScriptStep& step, int& error_line, std::string& message) {
  bool failed = false;
  const auto peek = [&](size_t ahead) { return Peek(r, ahead, failed, message); };
  const auto fail = [&] {
    error_line = r.line;
    return ScriptRead::Error;
  };
  // A byte-order mark some editors put first is no key.
  if (r.at_script_start) {
    r.at_script_start = false;
    if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF) r.at += 3;
  }
  // Blanks, line ends and comment lines come between the steps.
  for (;;) {
    const int c = peek(0);
    if (failed) return fail();
    if (c < 0) return ScriptRead::End;
    if (c == '\n') {
      ++r.at;
      ++r.line;
      r.at_line_start = true;
    } else if (IsBlank(static_cast<char>(c))) {
      ++r.at;
    } else if (r.at_line_start && c == '#') {
      if (!SkipComment(r, message)) return fail();
    } else {
      r.at_line_start = false;
      const bool read = c == '<' ? ReadBracketStep(r, step, message) : ReadCharacterStep(r, step, message);
      return read ? ScriptRead::Step : fail();
    }
  }
}

bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, int& error_line, std::string& message) {
  steps.clear();
  error_line = 0;
  message.clear();
  KeyScriptReader r;
  r.pending = std::string(text);
  r.source_done = true;
  ScriptStep step;
  for (;;) {
    switch (ReadScriptStep(r, step, error_line, message)) {
      case ScriptRead::Step: steps.push_back(std::move(step)); break;
      case ScriptRead::End: return true;
      case ScriptRead::Error: steps.clear(); return false;
    }
  }
}
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  int line = 0;
  std::string message;
  if (ParseKeyScript(text, steps, line, message)) {
    error.clear();
    return true;
  }
  error = "line " + std::to_string(line) + ": " + message;
  return false;
}

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const NamedKey& k : KeyTable()) names.push_back(k.name);
  return names;
}

std::string KeyScriptToken(const KeyString& key) {
  const bool one_char = key.size() == 1;
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!one_char && !extended) {
    std::string tokens;
    for (const char c : key) {
      if (!tokens.empty()) tokens += ' ';
      tokens += "<chr " + std::to_string(static_cast<unsigned char>(c)) + ">";
    }
    return tokens;
  }
  const auto code = static_cast<unsigned char>(key.back());
  // Printable characters stand for themselves, but '#' could open a comment line.
  if (one_char && code > ' ' && code != '#' && code != '<' && code != '>' && code != 0x7F) {
    const char32_t c = Cp437ToUnicode(code);
    std::string text;
    AppendUtf8(text, c);
    size_t pos = 0;
    if (c >= 0x20 && UnicodeToCp437(DecodeUtf8(text, pos)) == code) return text;
  }
  for (const NamedKey& k : KeyTable()) {
    if (k.key == key) return "<" + k.name + ">";
  }
  return std::string(extended ? "<nul " : "<chr ") + std::to_string(code) + ">";
}

std::string WaitToken(double seconds) {
  if (!(seconds >= 0.05)) return {};
  const long tenths = std::lround(std::min(seconds, 1e6) * 10);
  std::string text = "<wait " + std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + ">";
}

}  // namespace surface
