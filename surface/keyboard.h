// Keys, time and sound. Every wait goes through here so that a front end can
// sleep instead of spinning and the headless front end can run waits instantly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace surface {

struct Surface;
using KeyString = std::string;

// A mouse event over the canvas, in canvas pixels (0-639 across, 0-349 down).
// The left button gives Press, Drag (the pointer moved with it held) and
// Release; the right button's press gives Cancel; the wheel gives Wheel with
// `notches` (positive: turned towards the user, as to read on).
struct MouseEvent {
  enum class Kind : uint8_t { Press, Drag, Release, Cancel, Wheel };
  Kind kind = Kind::Press;
  int x = 0;
  int y = 0;
  int notches = 0;
};

// Mouse events wait in the type-ahead buffer among the keys, in the order they
// came, each as a KeyString of a form no key has (NUL and 6 more bytes). The
// key reads below pass over them, dropping them, so that only a program that
// reads with WaitInput ever sees one.
KeyString MouseKey(const MouseEvent& event);
// True for a KeyString made by MouseKey; `event` is then what it holds
// (coordinates and notches as given, limited to the canvas and to +-127).
bool ReadMouseKey(const KeyString& key, MouseEvent& event);

// One read of WaitInput: a key, or a mouse event when `mouse` is set.
struct Input {
  KeyString key;
  bool mouse = false;
  MouseEvent event;
};

// Waits for a key or a mouse event. The key is empty (and `mouse` false) when
// nothing can ever arrive.
Input WaitInput(Surface& s);
// The next key or mouse event, or nothing (empty key, `mouse` false) at once
// when none is waiting.
Input PollInput(Surface& s);
// Waits at most `seconds` for a key or a mouse event; nothing when none came.
Input WaitInputFor(Surface& s, double seconds);

// The next waiting key, or empty at once when none is waiting.
KeyString PollKey(Surface& s);
// Waits for a key and returns it (count is always 1).
KeyString WaitKeys(Surface& s, int count = 1);
// Waits up to `seconds` for a key; empty when the time ran out.
KeyString WaitKeyFor(Surface& s, double seconds);
// A timed pause; keys typed meanwhile stay in the buffer.
void Pause(Surface& s, double seconds);
// Prints the prompt, echoes typed characters with Backspace editing until
// Enter, moves to the next row and returns the line.
std::string ReadLine(Surface& s, std::string_view prompt);

float SecondsSinceMidnight(Surface& s);
// The same in double precision, from the front end's clock (the virtual one
// in headless runs), and the seconds since an earlier such time, across midnight.
double TimeOfDay(Surface& s);
double SecondsSince(Surface& s, double start);

// Starts writing every key read to `path` as a key script (replacing the
// file), with <wait S> for the time between keys. False with the system's
// reason in `error` when the file cannot be made. A write that fails later
// ends the recording with one line on standard error; the program goes on.
bool StartKeyRecording(Surface& s, const std::string& path, std::string& error);
// Sounds the speaker: frequency in hertz, duration in ticks of 1/18.2 s.
void Tone(Surface& s, double hz, double ticks);

// The control characters the programs' keys give.
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kCtrlEnter = 10;
constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kCtrlBackspace = 127;

// Scan codes of extended keys (the second byte after NUL).
namespace scan {
constexpr int kCtrlBreak = 0;  // Ctrl+Break gives NUL + 0
constexpr int kCtrl2 = 3;      // Ctrl+2 gives NUL + 3, the NUL character
constexpr int kShiftTab = 15;
constexpr int kF1 = 59;  // F1-F10: 59-68
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kShiftF1 = 84;  // 84-93
constexpr int kCtrlF1 = 94;   // 94-103
constexpr int kAltF1 = 104;   // 104-113
constexpr int kCtrlLeft = 115;
constexpr int kCtrlRight = 116;
constexpr int kCtrlEnd = 117;
constexpr int kCtrlPgDn = 118;
constexpr int kCtrlHome = 119;
constexpr int kAlt1 = 120;  // Alt-1 .. Alt-9, Alt-0: 120-129
constexpr int kAltMinus = 130;
constexpr int kAltEquals = 131;
constexpr int kCtrlPgUp = 132;
// Ctrl+Shift+C and Ctrl+Shift+V in a window: copy to and paste from the
// desktop's clipboard. No BIOS gives these codes; headless runs never type them.
constexpr int kDesktopCopy = 240;
constexpr int kDesktopPaste = 241;

// Alt + a letter gives the scan code of the letter's key, in A-Z order.
constexpr int kAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// The scan code of Alt + `letter` (either case); 0 for anything else.
constexpr int AltLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? kAltLetter[letter - 'A'] : 0;
}
}  // namespace scan

// NUL + scan code.
KeyString ExtendedKey(int scan_code);

}  // namespace surface
