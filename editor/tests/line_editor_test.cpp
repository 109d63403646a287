#include "editor/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/key_code.h"
#include "surface/surface.h"

namespace editor {
namespace {

// Extended keys become scan code * 256, for example 72 * 256 = 18432 for Up, which keeps them
// clear of the one-byte codes 0 to 255.
int Ext(int scan_code) { return ExtendedCode(scan_code); }

// A line of 80 characters starting with `text`.
std::string Line(const std::string& text) {
  std::string line = text;
  line.resize(kLineWidth, ' ');
  return line;
}

struct KeysCase {
  const char* name;
  std::string text;
  int offset;
  bool insert_mode;
  std::vector<int> keys;
  std::string want_text;
  int want_offset;
};

// Has no blank in any cell, so a lost or shifted character always shows. Inserting '#' at 9 keeps
// indexes 0 to 8, moves 9 to 78 one place right and drops the 'B' at 79: 9 + 1 + 70 = 80.
const std::string kFull = [] {
  std::string s;
  for (int i = 0; i < kLineWidth; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}();

TEST(LineKeys, EditTheString) {
  const KeysCase cases[] = {
      KeysCase{"overtype replaces", Line("abc"), 1, false, {'X'}, Line("aXc"), 2},
      KeysCase{"insert pushes right", Line("abc"), 1, true, {'X'}, Line("aXbc"), 2},
      KeysCase{"insert on a full line loses the last character",
               kFull,
               9,
               true,
               {'#'},
               kFull.substr(0, 9) + "#" + kFull.substr(9, 70),
               10},
      KeysCase{"typing at the last column keeps replacing it",
               Line(""),
               79,
               false,
               {'a', 'b'},
               std::string(79, ' ') + "b",
               79},
      KeysCase{"insert at the last column", Line(""), 79, true, {'a', 'b'}, std::string(79, ' ') + "b", 79},
      KeysCase{"function keys enter double box characters",
               Line(""),
               0,
               0,
               {Ext(59), Ext(60), Ext(68)},
               Line("\xC9\xCD\xCA"),
               3},
      KeysCase{"Alt+function keys and Alt+= Alt+8 enter single box",
               Line(""),
               0,
               0,
               {Ext(104), Ext(113), Ext(131), Ext(127)},
               Line("\xDA\xC1\xCE\xC5"),
               4},
      KeysCase{"Alt-P and Alt-N enter the escape and form-feed marks",
               Line(""),
               0,
               0,
               {Ext(scan::kAltP), Ext(scan::kAltN)},
               Line("\x14\x15"),
               2},
      KeysCase{"Ctrl-Q y blanks to the end from where y was typed",
               Line(kFull.substr(0, 40)),
               29,
               0,
               {kKeyCtrlQ, 'y'},
               Line(kFull.substr(0, 29)),
               29},
      KeysCase{"Ctrl-Q Y enters a capital Y", Line("abc"), 1, false, {kKeyCtrlQ, 'Y'}, Line("aYc"), 2},
      KeysCase{"Ctrl-Q stays set across moves",
               Line("abcdef"),
               0,
               0,
               {kKeyCtrlQ, Ext(surface::scan::kRight), 'y'},
               Line("a"),
               1},
      KeysCase{"Ctrl-Q is cleared by any entered character",
               Line("abcdef"),
               0,
               false,
               {kKeyCtrlQ, 'x', 'y'},
               Line("xycdef"),
               2},
      KeysCase{"Backspace pulls the rest left", Line("abcd"), 2, false, {kKeyBackspace}, Line("acd"), 1},
      KeysCase{"Backspace at offset 0 does nothing", Line("abcd"), 0, false, {kKeyBackspace}, Line("abcd"), 0},
      KeysCase{"Del removes the character under the cursor",
               Line("abcd"),
               1,
               false,
               {Ext(surface::scan::kDel)},
               Line("acd"),
               1},
      KeysCase{"Left at column 1 and Right at column 80 stay",
               Line("ab"),
               0,
               false,
               {Ext(surface::scan::kLeft)},
               Line("ab"),
               0},
      KeysCase{"Right stops at the last column",
               Line("ab"),
               78,
               0,
               {Ext(surface::scan::kRight), Ext(surface::scan::kRight)},
               Line("ab"),
               79},
      KeysCase{
          "End goes after the last non-blank", Line("ab cd"), 0, false, {Ext(surface::scan::kEnd)}, Line("ab cd"), 5},
      KeysCase{"End on a full line is the last column", kFull, 0, false, {Ext(surface::scan::kEnd)}, kFull, 79},
      KeysCase{"Home", Line("ab cd"), 4, false, {Ext(surface::scan::kHome)}, Line("ab cd"), 0},
      KeysCase{"Ctrl-Right to the next word",
               Line("one two  three"),
               1,
               0,
               {Ext(surface::scan::kCtrlRight)},
               Line("one two  three"),
               4},
      KeysCase{"Ctrl-Right past the last word stops at the last column",
               Line("one"),
               0,
               0,
               {Ext(surface::scan::kCtrlRight)},
               Line("one"),
               79},
      KeysCase{"Ctrl-Left to the previous word",
               Line("  one two"),
               6,
               0,
               {Ext(surface::scan::kCtrlLeft)},
               Line("  one two"),
               2},
      KeysCase{"Ctrl-Left at the first word goes to 0",
               Line("one two"),
               4,
               0,
               {Ext(surface::scan::kCtrlLeft)},
               Line("one two"),
               0},
      KeysCase{"Tab in insert mode inserts 8 blanks", Line("ab"), 1, true, {kKeyTab}, Line("a        b"), 9},
      KeysCase{"Tab in overtype only moves", Line("ab"), 1, false, {kKeyTab}, Line("ab"), 9},
      KeysCase{"Tab near the end does nothing", Line("ab"), 72, true, {kKeyTab}, Line("ab"), 72},
      KeysCase{"Shift-Tab at offset 8 does nothing", Line(""), 8, false, {Ext(surface::scan::kShiftTab)}, Line(""), 8},
      KeysCase{"Shift-Tab at offset 9 goes to 1", Line(""), 9, false, {Ext(surface::scan::kShiftTab)}, Line(""), 1},
      KeysCase{"Ctrl-Y blanks the line", Line("abc"), 2, false, {kKeyCtrlY}, Line(""), 0},
      KeysCase{"a 40-wide field keeps its width",
               std::string(40, ' '),
               39,
               true,
               {'a', 'b'},
               std::string(39, ' ') + "b",
               39},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    int offset = c.offset;
    bool insert = c.insert_mode;
    bool prefix = false;
    for (int key : c.keys)
      ASSERT_NE(ApplyLineKey(text, offset, prefix, insert, key).effect, LineKeyResult::Effect::Exit);
    offset = std::min(offset, static_cast<int>(text.size()) - 1);  // the next pass clamps
    EXPECT_EQ(text, c.want_text);
    EXPECT_EQ(offset, c.want_offset);
  }
}

TEST(LineKeys, ExitCodesAndOtherEffects) {
  struct Case {
    int key;
    LineKeyResult::Effect effect;
    int exit;
  };
  using E = LineKeyResult::Effect;
  const Case cases[] = {
      {kKeyEnter, E::Exit, exit_code::kEnter},
      {Ext(surface::scan::kDown), E::Exit, exit_code::kDown},
      {Ext(surface::scan::kUp), E::Exit, exit_code::kUp},
      {Ext(surface::scan::kPgUp), E::Exit, exit_code::kPgUp},
      {Ext(surface::scan::kPgDn), E::Exit, exit_code::kPgDn},
      {Ext(scan::kAltD), E::Exit, exit_code::kDeleteLine},
      {Ext(scan::kAltM), E::Exit, exit_code::kMarkLine},
      {Ext(scan::kAltC), E::Exit, exit_code::kCopyMarked},
      {Ext(scan::kAltU), E::Exit, exit_code::kUnmarkAll},
      {kKeyEsc, E::Exit, exit_code::kEsc},
      {Ext(scan::kAltV), E::Exit, exit_code::kToggleRows},
      {Ext(scan::kAltH), E::ShowHelp, -1},
      {Ext(scan::kAltA), E::ShowChart, -1},
      {1, E::Beep, -1},
      {31, E::Beep, -1},
      {Ext(surface::scan::kCtrlHome), E::Beep, -1},
      {Ext(surface::scan::kShiftF1), E::Beep, -1},
  };
  for (const Case& c : cases) {
    std::string text = Line("abc");
    int offset = 1;
    bool insert = false;
    bool prefix = false;
    const LineKeyResult r = ApplyLineKey(text, offset, prefix, insert, c.key);
    EXPECT_EQ(r.effect, c.effect) << c.key;
    if (c.effect == E::Exit) {
      EXPECT_EQ(r.exit_code, c.exit) << c.key;
    }
    EXPECT_EQ(text, Line("abc")) << c.key;
  }
}

TEST(LineKeys, DelOnABlankLineDeletesTheLineButNotInANarrowField) {
  int offset = 5;
  bool insert = false;
  bool prefix = false;
  std::string blank = Line("");
  EXPECT_EQ(ApplyLineKey(blank, offset, prefix, insert, Ext(surface::scan::kDel)).exit_code, exit_code::kDeleteLine);
  std::string field(40, ' ');
  EXPECT_EQ(ApplyLineKey(field, offset, prefix, insert, Ext(surface::scan::kDel)).effect,
            LineKeyResult::Effect::Removed);
}

TEST(LineKeys, InsTogglesInsertModeAndInsertFlagsTheLastCell) {
  std::string text = Line("ab");
  int offset = 0;
  bool insert = false;
  bool prefix = false;
  ApplyLineKey(text, offset, prefix, insert, Ext(surface::scan::kIns));
  EXPECT_TRUE(insert);
  EXPECT_TRUE(ApplyLineKey(text, offset, prefix, insert, 'x').blank_last_cell);
  std::string full = kFull;
  EXPECT_FALSE(ApplyLineKey(full, offset, prefix, insert, 'x').blank_last_cell);
  ApplyLineKey(text, offset, prefix, insert, Ext(surface::scan::kIns));
  EXPECT_FALSE(insert);
}

// The interactive editor on a surface fed from its type-ahead buffer.
TEST(LineEditorRun, BeepsForUndefinedKeysAndRecordsTheTypedLine) {
  surface::Surface s;
  surface::InitSurface(s);
  std::vector<std::pair<double, double>> tones;
  // Records each tone in place of sounding it, so the beeps can be counted and compared.
  s.front_end.tone = [&tones](surface::Surface&, double hz, double ticks) { tones.emplace_back(hz, ticks); };
  // Two undefined keys, two letters, then Enter, which makes the editor return.
  for (const surface::KeyString& k : {surface::KeyString("\x01"), surface::ExtendedKey(surface::scan::kCtrlEnd),
                                      surface::KeyString("h"), surface::KeyString("i"), surface::KeyString("\r")})
    s.keys.push_back(k);
  EditorState ed;
  std::string text = Line("");
  // The undefined keys do not move the cursor, so h and i land at indexes 3 and 4 and the offset
  // ends at 5.
  int offset = 3;
  LineField field;
  field.row = 5;
  field.line_number = 40;
  EXPECT_EQ(LineEditor(s, ed, text, offset, field), exit_code::kEnter);
  EXPECT_EQ(text, Line("   hi"));
  EXPECT_EQ(offset, 5);
  EXPECT_EQ(ed.last_typed_line, 40);
  // One tone for each undefined key, and none for the letters or Enter.
  EXPECT_EQ(tones, (std::vector<std::pair<double, double>>{{999, 1}, {999, 1}}));
  // Screen rows and columns count from 1, so index 3 of the text is column 4.
  EXPECT_EQ(surface::ReadScreenChar(s, 5, 4), 'h');

  // Field mode records no typed line.
  s.keys = {surface::KeyString("x"), surface::KeyString("\x1B")};
  // A new state, so the 40 recorded by the first run cannot show up in the check below.
  EditorState prompt;
  std::string value(40, ' ');
  offset = 0;
  field.line_number = 0;
  EXPECT_EQ(LineEditor(s, prompt, value, offset, field), exit_code::kEsc);
  EXPECT_EQ(prompt.last_typed_line, 0);
}

// Insert mode pushes the last character off the row: the screen must lose it
// too, its cell left blank like the rest of the row after the text.
TEST(LineEditorRun, InsertingClearsWhatIsPushedOffTheRow) {
  const std::pair<const char*, surface::KeyString> cases[] = {{"character", "x"}, {"Tab", "\t"}};
  for (const auto& [name, key] : cases) {
    surface::Surface s;
    surface::InitSurface(s);
    s.keys = {key, surface::KeyString("\r")};
    EditorState ed;
    ed.settings.insert_mode = true;
    std::string text = Line("ab");
    text.back() = 'z';
    int offset = 0;
    LineField field;
    field.colours = {10, 4};
    EXPECT_EQ(LineEditor(s, ed, text, offset, field), exit_code::kEnter) << name;
    EXPECT_EQ(text.back(), ' ') << name;
    EXPECT_EQ(surface::ReadScreenChar(s, 1, 80), ' ') << name;
    EXPECT_EQ(surface::ReadScreenChar(s, 1, 80, true), 10) << name;  // foreground 10 on background 0
  }
}

// An empty key string gives 0. The byte E9 must give 233, not the negative number that a signed
// char would widen to.
TEST(KeyCodes, OrdinaryAndExtendedKeys) {
  EXPECT_EQ(KeyCode(""), 0);
  EXPECT_EQ(KeyCode("\x1B"), 27);
  EXPECT_EQ(KeyCode("\xE9"), 233);
  EXPECT_EQ(KeyCode(surface::ExtendedKey(surface::scan::kUp)), 18432);
  EXPECT_EQ(KeyCode(surface::ExtendedKey(surface::scan::kRight)), 19712);
}

}  // namespace
}  // namespace editor
