// The key rules every typed field shares (the status-line answers and the
// graph's entry screens): one table of keys over field values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paint/core/field_input.h"

namespace paint {
namespace {

using surface::ExtendedKey;
using surface::KeyString;
namespace scan = surface::scan;

const KeyString kBackspace(1, surface::kBackspace);
const KeyString kDel = ExtendedKey(scan::kDel);
const KeyString kLeft = ExtendedKey(scan::kLeft);
const KeyString kRight = ExtendedKey(scan::kRight);

TEST(FieldKeys, KeysOverFieldValues) {
  struct Case {
    const char* name;
    std::string text;
    int cursor;
    FieldCharacters takes;
    std::vector<KeyString> keys;
    std::string want_text;
    int want_cursor;
    FieldKeyEffect want_last;
  };
  const Case cases[] = {
      {"typing fills from the cursor", "    ", 0, FieldCharacters::Any, {"a", "b"}, "ab  ", 2, FieldKeyEffect::Typed},
      {"the last column takes each further character",
       "abc",
       1,
       FieldCharacters::Any,
       {"x", "y", "z"},
       "axz",
       2,
       FieldKeyEffect::Typed},
      {"Backspace blanks the character before",
       "abcd",
       2,
       FieldCharacters::Any,
       {kBackspace},
       "a cd",
       1,
       FieldKeyEffect::Erased},
      {"Backspace at the start blanks the first",
       "abcd",
       0,
       FieldCharacters::Any,
       {kBackspace},
       " bcd",
       0,
       FieldKeyEffect::Erased},
      {"Del blanks the whole field", "abcd", 3, FieldCharacters::Any, {kDel}, "    ", 0, FieldKeyEffect::Blanked},
      {"Left stops at the start",
       "abcd",
       1,
       FieldCharacters::Any,
       {kLeft, kLeft, kLeft},
       "abcd",
       0,
       FieldKeyEffect::Moved},
      {"Right stops at the last column",
       "abcd",
       2,
       FieldCharacters::Any,
       {kRight, kRight, kRight},
       "abcd",
       3,
       FieldKeyEffect::Moved},
      {"typing over after moving",
       "abcd",
       0,
       FieldCharacters::Any,
       {kRight, kRight, "X"},
       "abXd",
       3,
       FieldKeyEffect::Typed},
      {"a control character where any is taken",
       "  ",
       0,
       FieldCharacters::Any,
       {"\t"},
       "\t ",
       1,
       FieldKeyEffect::Typed},
      {"a control character where only printable ones are",
       "  ",
       0,
       FieldCharacters::Printable,
       {"\t"},
       "  ",
       0,
       FieldKeyEffect::Ignored},
      {"Esc ends", "ab", 1, FieldCharacters::Any, {KeyString(1, surface::kEsc)}, "ab", 1, FieldKeyEffect::Ended},
      {"Enter ends",
       "ab",
       1,
       FieldCharacters::Printable,
       {KeyString(1, surface::kEnter)},
       "ab",
       1,
       FieldKeyEffect::Ended},
      {"other extended keys change nothing",
       "ab",
       1,
       FieldCharacters::Any,
       {ExtendedKey(scan::kUp)},
       "ab",
       1,
       FieldKeyEffect::Ignored},
      {"nor does the empty key of a macro that ended",
       "ab",
       1,
       FieldCharacters::Any,
       {""},
       "ab",
       1,
       FieldKeyEffect::Ignored},
      {"a field of no width takes nothing", "", 0, FieldCharacters::Any, {"a", kDel}, "", 0, FieldKeyEffect::Ignored},
      {"but Enter still ends it",
       "",
       0,
       FieldCharacters::Any,
       {KeyString(1, surface::kEnter)},
       "",
       0,
       FieldKeyEffect::Ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldValue field{c.text, c.cursor};
    FieldKeyEffect last = FieldKeyEffect::Ignored;
    for (const KeyString& key : c.keys) last = ApplyFieldKey(field, key, c.takes);
    EXPECT_EQ(field.text, c.want_text);
    EXPECT_EQ(field.cursor, c.want_cursor);
    EXPECT_EQ(last, c.want_last);
  }
}

}  // namespace
}  // namespace paint
