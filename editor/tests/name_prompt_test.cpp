/*
 * These tests check how a name is shown in a 40-character prompt field and how the edited field is
 * turned back into the full name. A value too long for the field is shown as a mark followed by
 * its end. On entry a mark still standing in the field is replaced by the hidden head, so the
 * original value is needed along with the field.
 */
#include "editor/name_prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

const std::string kMark(1, kHiddenHeadMark);

TEST(NamePrompt, ALongValueIsShownByItsEndAndKeptWhole) {
  const std::string head = "long-folder-name-one/long-folder-name-two";
  const std::string value = head + "/notes.txt";  // 51 characters: 20 hidden, 31 shown
  const std::string shown = kMark + "/long-folder-name-two/notes.txt";
  // The mark and 31 characters make 32, so 8 blanks fill the field. The shown part starts at a
  // slash, although 39 characters would fit beside the mark.
  ASSERT_EQ(PromptFieldText(value), shown + std::string(8, ' '));

  struct Case {
    const char* name;
    std::string field;  // the field after the user's edits
    std::string want;
  };
  const Case cases[] = {
      {"accepted as shown", PromptFieldText(value), value},
      {"typed after the end", shown + "/T", value + "/T"},
      {"the end edited", kMark + "/long-folder-name-two/notes.bak", head + "/notes.bak"},
      {"typed before the mark", "x/" + shown, "x/" + value},
      {"the mark overtyped: only what is shown", "x/long-folder-name-two/notes.txt",
       "x/long-folder-name-two/notes.txt"},
      {"blanked and typed anew", "new.txt", "new.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(PromptEntry(value, c.field), c.want) << c.name;
}

TEST(NamePrompt, ValuesThatFitAreShownAsTheyAre) {
  const std::string forty(40, 'n');
  EXPECT_EQ(PromptFieldText(forty), forty);
  EXPECT_EQ(PromptEntry(forty, forty), forty);
  EXPECT_EQ(PromptFieldText("a.txt"), "a.txt" + std::string(35, ' '));
  // A mark in a value that fits is just a character of it.
  EXPECT_EQ(PromptEntry("a" + kMark, "a" + kMark + "b  "), "a" + kMark + "b");
}

TEST(NamePrompt, AMarkInALongValueIsNeverTakenForTheField) {
  // The shown end starts after the value's own last mark.
  const std::string value = std::string(45, 'a') + kMark + "bc";
  // The hidden head is 46 characters, the value's own mark included. Only "bc" is left to show, so
  // the field holds a single mark and its meaning stays clear.
  EXPECT_EQ(PromptFieldText(value), kMark + "bc" + std::string(37, ' '));
  EXPECT_EQ(PromptEntry(value, PromptFieldText(value)), value);
  EXPECT_EQ(PromptEntry(value, kMark + "bcd"), value + "d");
}

}  // namespace
}  // namespace editor
