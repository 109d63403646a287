#include "surface/sdl/key_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace surface {
namespace {

// Builds the delivered string for an extended key. It is not key_cell::Nul, used further down,
// which builds a table cell: a number from which 0x100 is subtracted to get the scan code.
KeyString Nul(int scan) { return ExtendedKey(scan); }

// Everything one key press delivers, joined.
KeyString Press(SDL_Scancode sc, SDL_Keycode key, uint16_t mod, std::string_view text = {}) {
  // A new decoder for each press, so a half-typed Alt code or the memory of an earlier key cannot
  // leak from one case into the next.
  KeyDecoder d;
  std::vector<KeyString> out;
  DecodeKeyDown(d, sc, key, mod, text, out);
  // Joining lets a key that delivers nothing compare equal to an empty string, but it also hides
  // how many strings came out; tests that care about that compare the vector itself.
  KeyString all;
  for (const KeyString& k : out) all += k;
  return all;
}

// One press and its expected result. The text is UTF-8, as SDL supplies it, while the wanted
// string is in CP437: "é" goes in as two bytes and comes out as the single byte 0x82.
struct PressCase {
  const char* what;
  SDL_Scancode sc;
  SDL_Keycode key;
  uint16_t mod;
  const char* text;
  KeyString want;
};

TEST(KeyMap, KeysArriveAsThePcBiosDeliversThem) {
  const uint16_t kNum = KMOD_NUM;
  const PressCase cases[] = {
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, "", Nul(59)},
      {"F3", SDL_SCANCODE_F3, SDLK_F3, 0, "", Nul(61)},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, "", Nul(68)},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, "", Nul(84)},
      {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, "", Nul(93)},
      {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, "", Nul(94)},
      {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, "", Nul(103)},
      {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, "", Nul(104)},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, "", Nul(113)},
      {"F12 is unknown to the BIOS", SDL_SCANCODE_F12, SDLK_F12, 0, "", ""},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, "", Nul(72)},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, "", Nul(80)},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, "", Nul(75)},
      {"Shift+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, "", Nul(77)},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, "", Nul(71)},
      {"End", SDL_SCANCODE_END, SDLK_END, 0, "", Nul(79)},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, "", Nul(73)},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, "", Nul(81)},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, "", Nul(82)},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, "", Nul(83)},
      {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, "", Nul(119)},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_RCTRL, "", Nul(117)},
      {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, "", Nul(132)},
      {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, "", Nul(118)},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, "", Nul(115)},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, "", Nul(116)},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, "", "\t"},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, "", Nul(15)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "", "\b"},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "", "\r"},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, "", "\r"},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "", "\x1b"},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ", " "},
      {"Alt+H", SDL_SCANCODE_H, SDLK_h, KMOD_LALT, "h", Nul(35)},
      {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, "a", Nul(30)},
      {"Alt+Shift+M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT | KMOD_LSHIFT, "M", Nul(50)},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, "1", Nul(120)},
      {"Alt+8", SDL_SCANCODE_8, SDLK_8, KMOD_LALT, "8", Nul(127)},
      {"Alt+0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, "0", Nul(129)},
      {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT, "-", Nul(130)},
      {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT, "=", Nul(131)},
      {"Alt+; has no code", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_LALT, ";", ""},
      {"right Alt+H on a US layout", SDL_SCANCODE_H, SDLK_h, KMOD_RALT, "h", Nul(35)},
      {"Alt+Shift+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT | KMOD_LSHIFT, "!", Nul(120)},
      {"Ctrl+Alt as AltGr", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL | KMOD_LALT, "@", "@"},
      {"AltGr reported as mode", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@", "@"},
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, "", "\x01"},
      {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, "", "\x1a"},
      {"Ctrl+Shift+X", SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL | KMOD_LSHIFT, "", "\x18"},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, "", "\x1b"},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, "", "\n"},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, "", Nul(0)},
      {"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, "", ""},
      // AZERTY: the key in the Q position types A; Alt and Ctrl follow the letter.
      {"AZERTY Alt+A", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, "a", Nul(30)},
      {"AZERTY Ctrl+A", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, "", "\x01"},
      {"AZERTY Alt+1 by position", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LALT, "&", Nul(120)},
      // AZERTY's comma sits where QWERTY has M: it is no letter M.
      {"AZERTY comma", SDL_SCANCODE_M, SDLK_COMMA, 0, ",", ","},
      {"AZERTY Ctrl+comma", SDL_SCANCODE_M, SDLK_COMMA, KMOD_LCTRL, "", ""},
      {"AZERTY Alt+comma", SDL_SCANCODE_M, SDLK_COMMA, KMOD_LALT, ",", ""},
      {"Cyrillic Alt+letter by position", SDL_SCANCODE_F, 0x430, KMOD_LALT, "а", Nul(33)},
      {"letter", SDL_SCANCODE_G, SDLK_g, 0, "g", "g"},
      {"Shift+letter", SDL_SCANCODE_G, SDLK_g, KMOD_LSHIFT, "G", "G"},
      {"layout character", SDL_SCANCODE_2, 0xe9, 0, "é", "\x82"},
      {"pound", SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT, "£", "\x9c"},
      {"AltGr character", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", "@"},
      {"a character CP437 lacks", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, "€", ""},
      {"a key the BIOS lacks", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, "<", "<"},
      {"a glyph of a control code is not a control key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, "☺", ""},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, "", ""},
      {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, "", Nul(72)},
      {"keypad 8 NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, kNum, "8", "8"},
      {"keypad 8 Shift", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, "8", "8"},
      {"keypad 8 NumLock Shift", SDL_SCANCODE_KP_8, SDLK_KP_8, kNum | KMOD_LSHIFT, "", Nul(72)},
      {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, "", Nul(79)},
      {"keypad 3 NumLock", SDL_SCANCODE_KP_3, SDLK_KP_3, kNum, "3", "3"},
      {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, "", Nul(82)},
      {"keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, "", Nul(83)},
      {"keypad . NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNum, ".", "."},
      {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, "", ""},
      {"Ctrl+keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL, "", Nul(119)},
      {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, "-", "-"},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(Press(c.sc, c.key, c.mod, c.text), c.want) << c.what;
  }
}

// The rows agree with the PC keyboard's own scan codes and keypad, found
// independently of the table.
TEST(KeyMap, CtrlShiftCAndVAreTheDesktopClipboardsChords) {
  const PressCase cases[] = {
      {"Ctrl+Shift+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, "", Nul(scan::kDesktopCopy)},
      {"Ctrl+Shift+V", SDL_SCANCODE_V, SDLK_v, KMOD_RCTRL | KMOD_RSHIFT, "", Nul(scan::kDesktopPaste)},
      {"Ctrl+C stays", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, "", "\x03"},
      {"Ctrl+V stays", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, "", "\x16"},
      {"Ctrl+Shift+Z is none", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "", "\x1a"},
      {"Ctrl+Alt+Shift+C is no chord", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT, "", Nul(46)},
      // On a layout that puts C where QWERTY has another letter, the letter counts.
      {"C on another key", SDL_SCANCODE_I, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, "", Nul(scan::kDesktopCopy)},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(Press(c.sc, c.key, c.mod, c.text), c.want) << c.what;
  }
}

// The rows agree with the PC keyboard's own scan codes and keypad, found
// independently of the table.
TEST(KeyMap, TableRowsFollowThePcKeyboard) {
  // Collects the scan codes seen so far; insert reports false in its second member when a code is
  // already there, which exposes a duplicate row.
  std::set<int> scancodes;
  for (const KeyRow& row : KeyTable()) {
    EXPECT_TRUE(scancodes.insert(row.scancode).second) << "row twice: " << row.scancode;
    for (int cell : {row.normal, row.shift, row.ctrl, row.alt}) {
      // Scan code 0 is Ctrl+Break's alone.
      if (key_cell::IsNul(cell) && row.scancode != SDL_SCANCODE_PAUSE) {
        // Subtracting 0x100 leaves the scan code. The upper limit, 132, is Ctrl+PgUp, the highest
        // code among the presses tested above.
        EXPECT_GE(cell - 0x100, 3) << row.scancode;
        EXPECT_LE(cell - 0x100, 132) << row.scancode;
      }
    }
  }
  // Scan codes rise by one along each row of letters, so the first one fixes the rest: H is at
  // index 5 of the row starting at 30, giving 35, the code expected for Alt+H above.
  const struct {
    const char* letters;
    int first_scan;
  } pc_rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  for (const auto& pc_row : pc_rows) {
    for (int i = 0; pc_row.letters[i]; ++i) {
      const char letter = pc_row.letters[i];
      // SDL numbers the letter scan codes from A to Z without gaps, so the offset from 'A' finds
      // the key. SDLK_UNKNOWN names no layout letter, which leaves the position to decide the row.
      const KeyRow* row = FindKeyRow(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'A')), SDLK_UNKNOWN);
      // An ASSERT rather than an EXPECT, since the checks below dereference the row.
      ASSERT_NE(row, nullptr) << letter;
      EXPECT_EQ(row->alt, key_cell::Nul(pc_row.first_scan + i)) << letter;
      // Ctrl with a letter gives its place in the alphabet: A is 1 and Z is 26, the "\x1a"
      // expected above.
      EXPECT_EQ(row->ctrl, key_cell::Char(letter - 'A' + 1)) << letter;
      // An unmodified letter has no fixed character in the table, because the layout's text
      // decides what it types.
      EXPECT_EQ(row->normal, key_cell::kText) << letter;
    }
  }
  // SDL orders the keypad 1-9 then 0.
  for (int i = 0; i < 10; ++i) {
    // Turns SDL's order into the digit: i = 0 gives 1, i = 8 gives 9, and i = 9 wraps round to 0.
    const int digit = (i + 1) % 10;
    const KeyRow* row = FindKeyRow(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), SDLK_UNKNOWN);
    ASSERT_NE(row, nullptr) << digit;
    EXPECT_TRUE(row->keypad) << digit;
    EXPECT_EQ(row->shift, key_cell::Char('0' + digit)) << digit;
    // With Alt, a keypad digit is a digit of a character code rather than a key to deliver; the
    // next test shows how the digits add up.
    EXPECT_EQ(row->alt, key_cell::AltDigit(digit)) << digit;
  }
}

// Digits typed on the keypad under Alt build a decimal number, taken modulo 256, and letting Alt
// go delivers it as one character: 6 then 5 gives 65, "A", and 321 gives 321 - 256 = 65, "A"
// again. A leading zero changes nothing, so 0, 6, 6 is 66, "B".
TEST(KeyMap, AltWithKeypadDigitsTypesTheCodeWhenAltIsReleased) {
  const struct {
    std::vector<SDL_Scancode> keys;
    // Also selects which Alt key is released at the end. The case with NumLock set shows that it
    // makes no difference to the digits while Alt is held.
    uint16_t mod;
    KeyString want;
  } cases[] = {
      {{SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_5}, KMOD_LALT, "A"},
      {{SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_5}, KMOD_RALT | KMOD_NUM, "A"},
      {{SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0}, KMOD_LALT, "\x82"},
      {{SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_6}, KMOD_LALT, "B"},
      {{SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_1}, KMOD_LALT, "A"},          // 321 mod 256
      {{SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6}, KMOD_LALT, ""},           // code 0 types nothing
      {{SDL_SCANCODE_KP_6, SDL_SCANCODE_H}, KMOD_LALT, Nul(35)},                            // another key cancels it
      {{SDL_SCANCODE_KP_6, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_KP_5}, KMOD_LALT, "A"},  // a lock key does not
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    std::vector<KeyString> out;
    for (SDL_Scancode sc : c.keys) {
      DecodeKeyDown(d, sc, sc == SDL_SCANCODE_H ? SDLK_h : SDLK_UNKNOWN, c.mod, {}, out);
      // Each key is released before the next goes down, as in real typing; the release of a digit
      // must neither finish the number nor drop it.
      DecodeKeyUp(d, sc, out);
    }
    // Taken before Alt goes up, so that a character delivered too early is caught even when the
    // joined result would be right.
    const size_t before_release = out.size();
    DecodeKeyUp(d, (c.mod & KMOD_RALT) ? SDL_SCANCODE_RALT : SDL_SCANCODE_LALT, out);
    KeyString all;
    for (const KeyString& k : out) all += k;
    EXPECT_EQ(all, c.want) << c.keys.size() << " keys, want " << c.want.size() << " bytes";
    // The case ending in H is exempt because Alt+H delivers its own code on the key-down. Its
    // wanted string holds nothing else, so the abandoned 6 must not appear on release either.
    if (c.keys.back() != SDL_SCANCODE_H) {
      EXPECT_EQ(before_release, 0u) << "typed before Alt was released";
    }
  }
}

// One decoder runs through the whole sequence, because whether a piece of text is dropped depends
// on what the key-down before it delivered.
TEST(KeyMap, TextInputOfADeliveredKeyIsNotDeliveredAgain) {
  KeyDecoder d;
  std::vector<KeyString> out;
  // Text that trails its key press (an input method) after a key with a code of its own.
  DecodeKeyDown(d, SDL_SCANCODE_H, SDLK_h, KMOD_LALT, {}, out);
  // Dropped: the key-down already delivered scan code 35, and letting "h" through would make one
  // press look like two keys.
  DecodeText(d, "h", out);
  DecodeKeyDown(d, SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, {}, out);
  DecodeText(d, "4", out);
  // A printable key's text arrives late: it is delivered once.
  DecodeKeyDown(d, SDL_SCANCODE_E, SDLK_e, 0, {}, out);
  // Kept: the key-down for E came without text and delivered nothing, so this is the press's first
  // and only result.
  DecodeText(d, "é", out);
  // Five calls can produce text or a code here besides the silent E press, yet three strings are
  // expected. Comparing vectors rather than joined text checks that each is separate and in order.
  const std::vector<KeyString> want = {Nul(35), "4", "\x82"};
  EXPECT_EQ(out, want);
}

// Characters the layout has no key for (an input method, a character typed
// by a tool) come as text with no key-down; they follow any key.
TEST(KeyMap, TextWithoutAKeyOfItsOwnIsDelivered) {
  KeyDecoder d;
  std::vector<KeyString> out;
  DecodeKeyDown(d, SDL_SCANCODE_X, SDLK_x, 0, "x", out);
  DecodeKeyUp(d, SDL_SCANCODE_X, out);
  // Unlike in the test above, the key was let go before the text came, so the text does not belong
  // to that press and must not be taken for a repeat of "x".
  DecodeText(d, "é", out);
  DecodeKeyDown(d, SDL_SCANCODE_F1, SDLK_F1, 0, {}, out);
  DecodeKeyUp(d, SDL_SCANCODE_F1, out);
  DecodeText(d, "£", out);
  DecodeKeyDown(d, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}, out);
  // Shift is still down here, but it delivered nothing of its own, so there is no earlier result
  // this text could repeat.
  DecodeText(d, "é", out);
  const std::vector<KeyString> want = {"x", "\x82", Nul(59), "\x9c", "\x82"};
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace surface
