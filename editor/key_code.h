// One integer per key, decoded once at the edge: an ordinary key gives its
// character code, an extended key 256 x its scan code.
#pragma once

#include "surface/keyboard.h"

namespace editor {

// Ctrl+Q, Ctrl+Y, Ctrl+Z and Ctrl+R belong to the line editor alone; the other control
// characters are the surface's.
constexpr int kKeyBackspace = surface::kBackspace;
constexpr int kKeyTab = surface::kTab;
constexpr int kKeyEnter = surface::kEnter;
constexpr int kKeyCtrlQ = 17;
constexpr int kKeyCtrlR = 18;  // redo, in the editing screen
constexpr int kKeyCtrlY = 25;
constexpr int kKeyCtrlZ = 26;  // undo, in the editing screen
constexpr int kKeyEsc = surface::kEsc;

constexpr int ExtendedCode(int scan) { return 256 * scan; }

// The Alt keys the editor uses, by name; the scan codes are the surface's.
namespace scan {
constexpr int kAltU = surface::scan::AltLetter('U');
constexpr int kAltP = surface::scan::AltLetter('P');
constexpr int kAltA = surface::scan::AltLetter('A');
constexpr int kAltD = surface::scan::AltLetter('D');
constexpr int kAltH = surface::scan::AltLetter('H');
constexpr int kAltC = surface::scan::AltLetter('C');
constexpr int kAltV = surface::scan::AltLetter('V');
constexpr int kAltN = surface::scan::AltLetter('N');
constexpr int kAltM = surface::scan::AltLetter('M');
constexpr int kAltAsterisk = surface::scan::kAlt1 + 7;  // Alt+8 on the main keyboard
}  // namespace scan

// First byte + 256 x second byte; 0 for an empty key string.
int KeyCode(const surface::KeyString& key);

// Blocks for the next key, keeping the recovery copy of unsaved text
// meanwhile. When no key can ever arrive (no front end left to supply one)
// the program ends, as it would at the end of a key script.
int ReadKeyCode(surface::Surface& s);

// ReadKeyOrMouse's code for a mouse event; no key gives it.
constexpr int kKeyMouse = -1;

// The same as ReadKeyCode, for the places that take the mouse too: a mouse
// event gives kKeyMouse and is put in `event`.
int ReadKeyOrMouse(surface::Surface& s, surface::MouseEvent& event);

// The warning for a key that means nothing here.
void Beep(surface::Surface& s);

}  // namespace editor
