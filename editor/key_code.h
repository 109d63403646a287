// One integer per key, decoded once at the edge: an ordinary key gives its
// character code, an extended key 256 x its scan code.
#pragma once

#include "surface/keyboard.h"

namespace editor {

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyCtrlQ = 17;
constexpr int kKeyCtrlY = 25;
constexpr int kKeyEsc = 27;

constexpr int ExtendedCode(int scan) { return 256 * scan; }

namespace scan {
constexpr int kAltU = 22;
constexpr int kAltP = 25;
constexpr int kAltA = 30;
constexpr int kAltD = 32;
constexpr int kAltH = 35;
constexpr int kAltC = 46;
constexpr int kAltV = 47;
constexpr int kAltN = 49;
constexpr int kAltM = 50;
constexpr int kAltAsterisk = 127;  // Alt+8 on the main keyboard
}  // namespace scan

// First byte + 256 x second byte; 0 for an empty key string.
int KeyCode(const surface::KeyString& key);

// Blocks for the next key. When no key can ever arrive (no front end left to
// supply one) the program ends, as it would at the end of a key script.
int ReadKeyCode(surface::Surface& s);

// The warning for a key that means nothing here.
void Beep(surface::Surface& s);

}  // namespace editor
