// How SDL key events become KeyStrings, as a PC keyboard and its BIOS deliver
// them. One table holds every key the BIOS knows (normal, Shift, Ctrl, Alt);
// printable characters come from SDL's text input so that they follow the
// user's keyboard layout.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "surface/surface.h"

namespace surface {

// A cell of the key table: nothing, "the layout's character" (text input), a
// single character, NUL + scan code, or a digit for an Alt + keypad code.
namespace key_cell {
constexpr int kNone = -1;
constexpr int kText = -2;
constexpr int Char(int code) { return code; }
constexpr int Nul(int scan) { return 0x100 + scan; }
constexpr int AltDigit(int digit) { return 0x200 + digit; }
constexpr bool IsChar(int cell) { return cell >= 0 && cell < 0x100; }
constexpr bool IsNul(int cell) { return cell >= 0x100 && cell < 0x200; }
constexpr bool IsAltDigit(int cell) { return cell >= 0x200 && cell < 0x20a; }
}  // namespace key_cell

struct KeyRow {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  int normal = key_cell::kNone;
  int shift = key_cell::kNone;
  int ctrl = key_cell::kNone;
  int alt = key_cell::kNone;
  bool keypad = false;  // NumLock swaps the normal and Shift columns
};

std::span<const KeyRow> KeyTable();

// The row for a key: letters are found by the letter the layout puts on the
// key (its keycode), everything else by its position (scancode). Null when
// the BIOS does not know the key, or the layout puts a punctuation mark on a
// letter's key.
const KeyRow* FindKeyRow(SDL_Scancode scancode, SDL_Keycode keycode);

// What the decoder remembers between events.
struct KeyDecoder {
  bool alt_code_active = false;  // Alt + keypad digits are being typed
  int alt_code = 0;
  // A key-down typed a code but its text input has not come yet: the next
  // text input before a key is let go is that duplicate.
  bool drop_text = false;
};

// A key press. `text` is the text input SDL produced for this very press
// (empty when none). Appends what the program receives to `out`.
void DecodeKeyDown(KeyDecoder& d, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, std::string_view text,
                   std::vector<KeyString>& out);
// A key release: letting go of Alt types the Alt + keypad code.
void DecodeKeyUp(KeyDecoder& d, SDL_Scancode scancode, std::vector<KeyString>& out);
// Text input that came without a key press of its own (an input method).
void DecodeText(KeyDecoder& d, std::string_view text, std::vector<KeyString>& out);

}  // namespace surface
