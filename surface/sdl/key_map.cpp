#include "surface/sdl/key_map.h"

#include <array>

#include "surface/cp437.h"

namespace surface {

namespace {

using namespace key_cell;

// The control character Ctrl gives with a key of this character.
constexpr int Ctrl(char c) { return Char(c & 0x1f); }

// A letter: Ctrl gives its control character, Alt its key's scan code.
constexpr KeyRow Letter(SDL_Scancode sc, char upper) {
  return {sc, kText, kText, Ctrl(upper), Nul(scan::AltLetter(upper))};
}
// The digit row: Alt-1 .. Alt-9 then Alt-0 give consecutive scan codes.
constexpr KeyRow Digit(SDL_Scancode sc, int digit, int ctrl = kNone) {
  return {sc, kText, kText, ctrl, Nul(scan::kAlt1 + (digit + 9) % 10)};
}
constexpr KeyRow Punct(SDL_Scancode sc, int ctrl = kNone, int alt = kNone) { return {sc, kText, kText, ctrl, alt}; }
constexpr KeyRow Fkey(SDL_Scancode sc, int n) {
  return {sc, Nul(scan::kF1 + n), Nul(scan::kShiftF1 + n), Nul(scan::kCtrlF1 + n), Nul(scan::kAltF1 + n)};
}
// Grey cursor keys keep their meaning under Shift.
constexpr KeyRow Grey(SDL_Scancode sc, int scan, int ctrl_scan = kNone) {
  return {sc, Nul(scan), Nul(scan), ctrl_scan == kNone ? kNone : Nul(ctrl_scan), kNone};
}
constexpr KeyRow Pad(SDL_Scancode sc, int scan, char digit, int ctrl_scan = kNone) {
  return {sc,
          scan == kNone ? kNone : Nul(scan),
          Char(digit),
          ctrl_scan == kNone ? kNone : Nul(ctrl_scan),
          AltDigit(digit - '0'),
          true};
}

// The keys of a PC keyboard as its BIOS reports them (normal, Shift, Ctrl,
// Alt). Combinations only later keyboards knew are left out, as the programs'
// key reads never saw them.
constexpr std::array kTable = {
    Letter(SDL_SCANCODE_A, 'A'),
    Letter(SDL_SCANCODE_B, 'B'),
    Letter(SDL_SCANCODE_C, 'C'),
    Letter(SDL_SCANCODE_D, 'D'),
    Letter(SDL_SCANCODE_E, 'E'),
    Letter(SDL_SCANCODE_F, 'F'),
    Letter(SDL_SCANCODE_G, 'G'),
    Letter(SDL_SCANCODE_H, 'H'),
    Letter(SDL_SCANCODE_I, 'I'),
    Letter(SDL_SCANCODE_J, 'J'),
    Letter(SDL_SCANCODE_K, 'K'),
    Letter(SDL_SCANCODE_L, 'L'),
    Letter(SDL_SCANCODE_M, 'M'),
    Letter(SDL_SCANCODE_N, 'N'),
    Letter(SDL_SCANCODE_O, 'O'),
    Letter(SDL_SCANCODE_P, 'P'),
    Letter(SDL_SCANCODE_Q, 'Q'),
    Letter(SDL_SCANCODE_R, 'R'),
    Letter(SDL_SCANCODE_S, 'S'),
    Letter(SDL_SCANCODE_T, 'T'),
    Letter(SDL_SCANCODE_U, 'U'),
    Letter(SDL_SCANCODE_V, 'V'),
    Letter(SDL_SCANCODE_W, 'W'),
    Letter(SDL_SCANCODE_X, 'X'),
    Letter(SDL_SCANCODE_Y, 'Y'),
    Letter(SDL_SCANCODE_Z, 'Z'),

    Digit(SDL_SCANCODE_1, 1),
    Digit(SDL_SCANCODE_2, 2, Nul(scan::kCtrl2)),
    Digit(SDL_SCANCODE_3, 3),
    Digit(SDL_SCANCODE_4, 4),
    Digit(SDL_SCANCODE_5, 5),
    Digit(SDL_SCANCODE_6, 6, Ctrl('^')),
    Digit(SDL_SCANCODE_7, 7),
    Digit(SDL_SCANCODE_8, 8),
    Digit(SDL_SCANCODE_9, 9),
    Digit(SDL_SCANCODE_0, 0),

    Punct(SDL_SCANCODE_MINUS, Ctrl('_'), Nul(scan::kAltMinus)),
    Punct(SDL_SCANCODE_EQUALS, kNone, Nul(scan::kAltEquals)),
    Punct(SDL_SCANCODE_LEFTBRACKET, Ctrl('[')),
    Punct(SDL_SCANCODE_RIGHTBRACKET, Ctrl(']')),
    Punct(SDL_SCANCODE_BACKSLASH, Ctrl('\\')),
    Punct(SDL_SCANCODE_SEMICOLON),
    Punct(SDL_SCANCODE_APOSTROPHE),
    Punct(SDL_SCANCODE_GRAVE),
    Punct(SDL_SCANCODE_COMMA),
    Punct(SDL_SCANCODE_PERIOD),
    Punct(SDL_SCANCODE_SLASH),

    KeyRow{SDL_SCANCODE_SPACE, Char(' '), Char(' '), Char(' '), Char(' ')},
    KeyRow{SDL_SCANCODE_RETURN, Char(kEnter), Char(kEnter), Char(kCtrlEnter), kNone},
    KeyRow{SDL_SCANCODE_KP_ENTER, Char(kEnter), Char(kEnter), Char(kCtrlEnter), kNone},
    KeyRow{SDL_SCANCODE_ESCAPE, Char(kEsc), Char(kEsc), Char(kEsc), kNone},
    KeyRow{SDL_SCANCODE_BACKSPACE, Char(kBackspace), Char(kBackspace), Char(kCtrlBackspace), kNone},
    KeyRow{SDL_SCANCODE_TAB, Char(kTab), Nul(scan::kShiftTab), kNone, kNone},
    // Ctrl+Break: NUL and scan code 0, which stops a running command; Pause alone gives nothing.
    KeyRow{SDL_SCANCODE_PAUSE, kNone, kNone, Nul(scan::kCtrlBreak), kNone},

    Fkey(SDL_SCANCODE_F1, 0),
    Fkey(SDL_SCANCODE_F2, 1),
    Fkey(SDL_SCANCODE_F3, 2),
    Fkey(SDL_SCANCODE_F4, 3),
    Fkey(SDL_SCANCODE_F5, 4),
    Fkey(SDL_SCANCODE_F6, 5),
    Fkey(SDL_SCANCODE_F7, 6),
    Fkey(SDL_SCANCODE_F8, 7),
    Fkey(SDL_SCANCODE_F9, 8),
    Fkey(SDL_SCANCODE_F10, 9),

    Grey(SDL_SCANCODE_HOME, scan::kHome, scan::kCtrlHome),
    Grey(SDL_SCANCODE_UP, scan::kUp),
    Grey(SDL_SCANCODE_PAGEUP, scan::kPgUp, scan::kCtrlPgUp),
    Grey(SDL_SCANCODE_LEFT, scan::kLeft, scan::kCtrlLeft),
    Grey(SDL_SCANCODE_RIGHT, scan::kRight, scan::kCtrlRight),
    Grey(SDL_SCANCODE_END, scan::kEnd, scan::kCtrlEnd),
    Grey(SDL_SCANCODE_DOWN, scan::kDown),
    Grey(SDL_SCANCODE_PAGEDOWN, scan::kPgDn, scan::kCtrlPgDn),
    Grey(SDL_SCANCODE_INSERT, scan::kIns),
    Grey(SDL_SCANCODE_DELETE, scan::kDel),

    Pad(SDL_SCANCODE_KP_7, scan::kHome, '7', scan::kCtrlHome),
    Pad(SDL_SCANCODE_KP_8, scan::kUp, '8'),
    Pad(SDL_SCANCODE_KP_9, scan::kPgUp, '9', scan::kCtrlPgUp),
    Pad(SDL_SCANCODE_KP_4, scan::kLeft, '4', scan::kCtrlLeft),
    Pad(SDL_SCANCODE_KP_5, kNone, '5'),
    Pad(SDL_SCANCODE_KP_6, scan::kRight, '6', scan::kCtrlRight),
    Pad(SDL_SCANCODE_KP_1, scan::kEnd, '1', scan::kCtrlEnd),
    Pad(SDL_SCANCODE_KP_2, scan::kDown, '2'),
    Pad(SDL_SCANCODE_KP_3, scan::kPgDn, '3', scan::kCtrlPgDn),
    Pad(SDL_SCANCODE_KP_0, scan::kIns, '0'),
    KeyRow{SDL_SCANCODE_KP_PERIOD, Nul(scan::kDel), Char('.'), kNone, kNone, true},
    KeyRow{SDL_SCANCODE_KP_MINUS, Char('-'), Char('-'), kNone, kNone},
    KeyRow{SDL_SCANCODE_KP_PLUS, Char('+'), Char('+'), kNone, kNone},
    KeyRow{SDL_SCANCODE_KP_MULTIPLY, Char('*'), Char('*'), kNone, kNone},
    KeyRow{SDL_SCANCODE_KP_DIVIDE, Char('/'), Char('/'), kNone, kNone},
};

// Chords a desktop gives that no BIOS knew, by the letter the layout puts on
// the key: Ctrl+Shift+C and Ctrl+Shift+V copy to and paste from the desktop's
// clipboard, as terminals do, while plain Ctrl+C and Ctrl+V keep their codes.
struct ChordRow {
  SDL_Scancode scancode;  // the letter's key, as FindKeyRow gives it
  int ctrl_shift;
};
constexpr std::array kChords = {
    ChordRow{SDL_SCANCODE_C, Nul(scan::kDesktopCopy)},
    ChordRow{SDL_SCANCODE_V, Nul(scan::kDesktopPaste)},
};

// The chord's cell, kNone for a key and modifiers that are no chord.
int ChordCell(const KeyRow* row, uint16_t mod) {
  if (!row || !(mod & KMOD_CTRL) || !(mod & KMOD_SHIFT) || (mod & (KMOD_ALT | KMOD_MODE))) return kNone;
  for (const ChordRow& chord : kChords) {
    if (chord.scancode == row->scancode) return chord.ctrl_shift;
  }
  return kNone;
}

// A key the BIOS does not know types whatever the layout puts on it.
constexpr KeyRow kLayoutKey{SDL_SCANCODE_UNKNOWN, kText, kText, kNone, kNone};

// Shift and lock keys type nothing of their own; the BIOS handles them apart
// from other keys, so they do not cancel an Alt + keypad code.
bool IsModifierKey(SDL_Scancode sc) {
  return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_NUMLOCKCLEAR ||
         sc == SDL_SCANCODE_CAPSLOCK || sc == SDL_SCANCODE_SCROLLLOCK;
}

void Push(std::vector<KeyString>& out, int cell) {
  if (IsChar(cell)) out.push_back(KeyString(1, static_cast<char>(cell)));
  if (IsNul(cell)) out.push_back(ExtendedKey(cell - 0x100));
}

// Typed characters become CP437 codes; control codes can only come from keys.
void PushText(std::vector<KeyString>& out, std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const int code = UnicodeToCp437(DecodeUtf8(text, pos));
    if (code >= 32 && code != 127) Push(out, Char(code));
  }
}

// True when the right Alt (or Ctrl+Alt) changed the key's character: AltGr on
// many layouts, where the person meant the character, not an Alt key. The
// left Alt is always Alt, so Alt+Shift+1 stays Alt+1.
bool AltGrCharacter(std::string_view text, SDL_Keycode keycode, uint16_t mod) {
  if (!(mod & (KMOD_RALT | KMOD_MODE)) && !((mod & KMOD_CTRL) && (mod & KMOD_ALT))) return false;
  if (keycode & SDLK_SCANCODE_MASK) return true;
  size_t pos = 0;
  char32_t c = DecodeUtf8(text, pos);
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  return static_cast<SDL_Keycode>(c) != keycode;
}

}  // namespace

std::span<const KeyRow> KeyTable() { return kTable; }

const KeyRow* FindKeyRow(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - SDLK_a));
  } else if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z && keycode > ' ' && keycode < 0x7f) {
    // A punctuation mark where a QWERTY keyboard has a letter (the comma of
    // AZERTY, Dvorak's marks) is no letter: Ctrl and Alt give nothing with it.
    // Letters of other alphabets keep their key's Latin letter.
    return nullptr;
  }
  for (const KeyRow& row : kTable) {
    if (row.scancode == scancode) return &row;
  }
  return nullptr;
}

void DecodeKeyDown(KeyDecoder& d, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, std::string_view text,
                   std::vector<KeyString>& out) {
  const KeyRow* found = FindKeyRow(scancode, keycode);
  if (const int chord = ChordCell(found, mod); chord != kNone) {
    d.alt_code_active = false;
    d.drop_text = text.empty();
    Push(out, chord);
    return;
  }
  const KeyRow& row = found ? *found : kLayoutKey;
  const bool alt = mod & KMOD_ALT;
  const bool ctrl = mod & KMOD_CTRL;
  bool upper = mod & KMOD_SHIFT;
  if (row.keypad && (mod & KMOD_NUM)) upper = !upper;
  const int cell = alt ? row.alt : ctrl ? row.ctrl : upper ? row.shift : row.normal;

  if (IsAltDigit(cell)) {
    if (!d.alt_code_active) d.alt_code = 0;
    d.alt_code_active = true;
    d.alt_code = (d.alt_code * 10 + (cell - AltDigit(0))) % 256;
    d.drop_text = text.empty();
    return;
  }
  if (!IsModifierKey(scancode)) d.alt_code_active = false;

  // Text that came with the press is used up here; a press that typed a code
  // without its text may still see that text trail behind it, once.
  d.drop_text = false;
  if ((alt || ctrl) && row.normal == kText && !text.empty() && AltGrCharacter(text, keycode, mod)) {
    PushText(out, text);
    return;
  }
  if (cell == kText) {
    // Without text of its own the character may still come from an input method.
    PushText(out, text);
    return;
  }
  if (cell == kNone) return;
  d.drop_text = text.empty();
  Push(out, cell);
}

void DecodeKeyUp(KeyDecoder& d, SDL_Scancode scancode, std::vector<KeyString>& out) {
  // A key's own text comes before its release; text after it is typed on its
  // own (an input method, or a character the layout has no key for).
  d.drop_text = false;
  if (scancode != SDL_SCANCODE_LALT && scancode != SDL_SCANCODE_RALT) return;
  if (d.alt_code_active && d.alt_code != 0) Push(out, Char(d.alt_code));
  d.alt_code_active = false;
  d.alt_code = 0;
}

void DecodeText(KeyDecoder& d, std::string_view text, std::vector<KeyString>& out) {
  if (d.drop_text) {
    d.drop_text = false;
    return;
  }
  PushText(out, text);
}

}  // namespace surface
