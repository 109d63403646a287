#include "surface/keyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "surface/key_script.h"
#include "surface/surface.h"

namespace surface {

namespace {

constexpr size_t kMouseKeySize = 7;

bool IsMouseKey(const KeyString& key) { return key.size() == kMouseKeySize && key[0] == '\0'; }

// Local time of day with its fraction: slide delays and timed waits need better than whole seconds.
double Now(Surface& s) {
  if (s.front_end.clock) return s.front_end.clock(s);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

// Seconds elapsed since `start`, across midnight.
double Elapsed(Surface& s, double start) {
  double d = Now(s) - start;
  // A start of 86399.5 read again at 0.25 gives -86399.25, which becomes 0.75 seconds.
  if (d < 0) d += 86400.0;
  return d;
}

// Long pauses are kept short in a recording: what happened in them is no key.
constexpr double kLongestRecordedWait = 60;

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

void StopRecording(KeyRecording& r) {
  if (r.fd >= 0) close(r.fd);
  r.fd = -1;
}

// One line per key, its wait first, written at once.
void RecordKey(Surface& s, const KeyString& key) {
  KeyRecording& r = s.recording;
  if (r.fd < 0) return;
  const double now = Now(s);
  std::string line = WaitToken(std::min(Elapsed(s, r.last_key_at), kLongestRecordedWait));
  r.last_key_at = now;
  if (!line.empty()) line += ' ';
  line += KeyScriptToken(key) + "\n";
  if (WriteAll(r.fd, line)) return;
  std::fprintf(stderr, "cannot write the recording %s (%s); recording stopped\n", r.path.c_str(), std::strerror(errno));
  StopRecording(r);
}

// Mouse events are not recorded: a key script has no token for a single press
// or release, so a recording holds the keys alone.
KeyString TakeKey(Surface& s) {
  KeyString key = std::move(s.keys.front());
  s.keys.pop_front();
  if (!IsMouseKey(key)) RecordKey(s, key);
  return key;
}

// Drops the mouse events at the front of the buffer: a reader of keys alone
// must never take one for a key. True when a key is then waiting.
bool KeyWaiting(Surface& s) {
  while (!s.keys.empty() && IsMouseKey(s.keys.front())) s.keys.pop_front();
  return !s.keys.empty();
}

}  // namespace

double TimeOfDay(Surface& s) { return Now(s); }

double SecondsSince(Surface& s, double start) { return Elapsed(s, start); }

bool StartKeyRecording(Surface& s, const std::string& path, std::string& error) {
  StopRecording(s.recording);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  s.recording.fd = fd;
  s.recording.path = path;
  s.recording.last_key_at = Now(s);
  if (WriteAll(fd, "# keys as they were read; replay with --keys=FILE\n")) return true;
  error = std::strerror(errno);
  StopRecording(s.recording);
  return false;
}

KeyString ExtendedKey(int scan_code) { return KeyString{'\0', static_cast<char>(scan_code)}; }

KeyString MouseKey(const MouseEvent& event) {
  const int x = std::clamp(event.x, 0, kWidth - 1), y = std::clamp(event.y, 0, kHeight - 1);
  const int notches = std::clamp(event.notches, -127, 127);
  return KeyString{'\0',
                   static_cast<char>(1 + static_cast<int>(event.kind)),
                   static_cast<char>(x & 0xFF),
                   static_cast<char>(x >> 8),
                   static_cast<char>(y & 0xFF),
                   static_cast<char>(y >> 8),
                   static_cast<char>(notches)};
}

bool ReadMouseKey(const KeyString& key, MouseEvent& event) {
  if (key.size() != kMouseKeySize || key[0] != '\0') return false;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(key[i]); };
  const int kind = byte(1) - 1;
  if (kind < 0 || kind > static_cast<int>(MouseEvent::Kind::Wheel)) return false;
  event.kind = static_cast<MouseEvent::Kind>(kind);
  event.x = std::clamp(byte(2) | byte(3) << 8, 0, kWidth - 1);
  event.y = std::clamp(byte(4) | byte(5) << 8, 0, kHeight - 1);
  event.notches = static_cast<int8_t>(byte(6));
  return true;
}

namespace {

// Takes the next key or mouse event into `in`; a damaged event is dropped,
// never given as a key. False when nothing waits.
bool TakeInput(Surface& s, Input& in) {
  while (!s.keys.empty()) {
    in.key = TakeKey(s);
    in.mouse = ReadMouseKey(in.key, in.event);
    if (in.mouse || !IsMouseKey(in.key)) {
      if (in.mouse) in.key.clear();
      return true;
    }
  }
  in = Input{};
  return false;
}

}  // namespace

Input WaitInput(Surface& s) {
  Input in;
  for (;;) {
    if (s.front_end.poll) s.front_end.poll(s);
    if (TakeInput(s, in)) return in;
    if (!s.front_end.wait) return Input{};
    s.front_end.wait(s, -1);
  }
}

Input PollInput(Surface& s) {
  if (s.front_end.poll) s.front_end.poll(s);
  Input in;
  TakeInput(s, in);
  return in;
}

Input WaitInputFor(Surface& s, double seconds) {
  const double start = Now(s);
  Input in;
  for (;;) {
    if (s.front_end.poll) s.front_end.poll(s);
    if (TakeInput(s, in)) return in;
    const double left = seconds - Elapsed(s, start);
    if (!(left > 0) || !s.front_end.wait) return Input{};  // also ends a NaN limit
    s.front_end.wait(s, left);
  }
}

KeyString PollKey(Surface& s) {
  if (s.front_end.poll) s.front_end.poll(s);
  if (!KeyWaiting(s)) return {};
  return TakeKey(s);
}

KeyString WaitKeys(Surface& s, int /*count*/) {
  for (;;) {
    if (s.front_end.poll) s.front_end.poll(s);
    if (KeyWaiting(s)) return TakeKey(s);
    // Without a front end nothing can ever arrive.
    if (!s.front_end.wait) return {};
    s.front_end.wait(s, -1);
  }
}

KeyString WaitKeyFor(Surface& s, double seconds) {
  const double start = Now(s);
  for (;;) {
    if (s.front_end.poll) s.front_end.poll(s);
    if (KeyWaiting(s)) return TakeKey(s);
    const double left = seconds - Elapsed(s, start);
    if (!(left > 0) || !s.front_end.wait) return {};  // also ends a NaN limit
    s.front_end.wait(s, left);
  }
}

void Pause(Surface& s, double seconds) {
  if (s.front_end.sleep) s.front_end.sleep(s, seconds);
}

std::string ReadLine(Surface& s, std::string_view prompt) {
  WriteText(s, prompt);
  std::string line;
  for (;;) {
    const KeyString key = WaitKeys(s);
    if (key.empty()) break;  // nothing more can come
    if (key.size() != 1) continue;
    const char ch = key[0];
    if (ch == '\r') break;
    if (ch == '\b') {
      if (line.empty()) continue;
      line.pop_back();
      // Backspace follows a wrapped line: from column 1 of row 5 on 80 columns it goes to row 4,
      // column 80.
      int col = CursorColumn(s) - 1;
      int row = CursorRow(s);
      if (col < 1) {
        col = s.cols;
        if (row > 1) --row;
      }
      MoveCursor(s, row, col);
      WriteText(s, " ");
      MoveCursor(s, row, col);
      continue;
    }
    // The cast matters where char is signed: bytes from 128 up would count as negative and be
    // dropped as control characters.
    if (static_cast<uint8_t>(ch) < 32) continue;
    line += ch;
    WriteText(s, std::string_view(&ch, 1));
  }
  WriteText(s, "", true);
  return line;
}

float SecondsSinceMidnight(Surface& s) { return static_cast<float>(Now(s)); }

void Tone(Surface& s, double hz, double ticks) {
  if (s.front_end.tone) s.front_end.tone(s, hz, ticks);
}

}  // namespace surface
