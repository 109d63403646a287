#include <gtest/gtest.h>

#include <tuple>

#include "surface/headless/headless.h"

namespace surface {
namespace {

using Kind = ScriptStep::Kind;

// Builds a two-character key, a zero character followed by the code: Nul(59) is the bytes 0, 59.
// The braces keep the leading zero, which a plain C string would end at. Codes above 127, such as
// Nul(130), rely on the cast to keep their byte value.
KeyString Nul(int code) { return KeyString{'\0', static_cast<char>(code)}; }

// The keys a script types, failing the test when it does not parse.
std::vector<KeyString> KeysOf(std::string_view script) {
  std::vector<ScriptStep> steps;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
  // returns a value. After a failure the code goes on and returns whatever keys were parsed.
  EXPECT_TRUE(ParseKeyScript(script, steps, error)) << script << ": " << error;
  std::vector<KeyString> keys;
  for (const ScriptStep& step : steps) {
    EXPECT_EQ(step.kind, Kind::Key) << script;
    keys.push_back(step.key);
  }
  return keys;
}

TEST(KeyScript, TokensGiveTheirKeys) {
  const struct {
    const char* token;
    KeyString key;
  } cases[] = {
      {"<Enter>", "\r"},
      {"<Esc>", "\x1b"},
      {"<Tab>", "\t"},
      {"<BkSp>", "\b"},
      {"<Space>", " "},
      {"<lt>", "<"},
      {"<gt>", ">"},
      {"<ShiftTab>", Nul(15)},
      {"<Up>", Nul(72)},
      {"<Down>", Nul(80)},
      {"<Left>", Nul(75)},
      {"<Right>", Nul(77)},
      {"<Home>", Nul(71)},
      {"<End>", Nul(79)},
      {"<PgUp>", Nul(73)},
      {"<PgDn>", Nul(81)},
      {"<Ins>", Nul(82)},
      {"<Del>", Nul(83)},
      {"<F1>", Nul(59)},
      {"<F10>", Nul(68)},
      {"<Shift-F1>", Nul(84)},
      {"<Shift-F10>", Nul(93)},
      {"<Ctrl-F1>", Nul(94)},
      {"<Ctrl-F10>", Nul(103)},
      {"<Alt-F1>", Nul(104)},
      {"<Alt-F10>", Nul(113)},
      {"<Alt-Q>", Nul(16)},
      {"<Alt-P>", Nul(25)},
      {"<Alt-A>", Nul(30)},
      {"<Alt-L>", Nul(38)},
      {"<Alt-Z>", Nul(44)},
      {"<Alt-M>", Nul(50)},
      {"<Alt-1>", Nul(120)},
      {"<Alt-9>", Nul(128)},
      {"<Alt-0>", Nul(129)},
      {"<Alt-->", Nul(130)},
      {"<Alt-=>", Nul(131)},
      {"<Ctrl-A>", "\x01"},
      {"<Ctrl-Z>", "\x1a"},
      {"<Ctrl-Left>", Nul(115)},
      {"<Ctrl-Right>", Nul(116)},
      {"<Ctrl-Home>", Nul(119)},
      {"<Ctrl-End>", Nul(117)},
      {"<Ctrl-PgUp>", Nul(132)},
      {"<Ctrl-PgDn>", Nul(118)},
      {"<nul 59>", Nul(59)},
      {"<chr 0>", KeyString(1, '\0')},
      {"<chr 255>", "\xff"},
      {"\xc3\xa9", "\x82"},      // é
      {"\xe2\x94\x8c", "\xda"},  // ┌
      {"\xe2\x98\xba", "\x01"},  // ☺, the graphic form of code 1
      {">", ">"},
      {"<enter>", "\r"},  // names are read without regard to case
      {"<alt-x>", Nul(45)},
      {"<NUL 1>", Nul(1)},
  };
  for (const auto& c : cases) {
    // Comparing whole vectors also catches a token that gives no key or more than one.
    EXPECT_EQ(KeysOf(c.token), std::vector<KeyString>{c.key}) << c.token;
  }
}

TEST(KeyScript, TextAndBracketsMixAcrossLinesAndComments) {
  // A # opens a comment only as the first non-blank character of its line, so "d#e" gives three
  // keys. Spaces, tabs and both line endings separate tokens and give no keys themselves.
  const std::string script =
      "# a comment line, <Unknown> is not read here\n"
      "ab<Enter>  c\t<nul 72>\r\n"
      "   # indented comment\n"
      "\n"
      "d#e\n";
  EXPECT_EQ(KeysOf(script), (std::vector<KeyString>{"a", "b", "\r", "c", Nul(72), "d", "#", "e"}));
  EXPECT_EQ(KeysOf("\xEF\xBB\xBFq"), std::vector<KeyString>{"q"}) << "a leading byte-order mark is skipped";
  EXPECT_TRUE(KeysOf("").empty());
  EXPECT_TRUE(KeysOf("# only\n#comments").empty());
}

TEST(KeyScript, ControlSteps) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<wait 0.25> <idle 3> <snap menu-1_b> <wait 5>", steps, error)) << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(steps[0].seconds, 0.25);
  EXPECT_EQ(steps[1].kind, Kind::Idle);
  EXPECT_EQ(steps[1].polls, 3);
  EXPECT_EQ(steps[2].kind, Kind::Snap);
  EXPECT_EQ(steps[2].name, "menu-1_b");
  EXPECT_EQ(steps[3].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(steps[3].seconds, 5);
}

TEST(KeyScript, MouseStepsGiveTheEventsOfAHand) {
  using M = MouseEvent::Kind;
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<click 0 349> <drag 639 0  5 6> <rclick 7 8> <wheel 3> <WHEEL -127>", steps, error))
      << error;
  ASSERT_EQ(steps.size(), 5u);
  const auto events = [&](size_t i) {
    std::vector<std::tuple<M, int, int, int>> out;
    EXPECT_EQ(steps[i].kind, Kind::Mouse);
    for (const MouseEvent& e : steps[i].mouse) out.emplace_back(e.kind, e.x, e.y, e.notches);
    return out;
  };
  using E = std::vector<std::tuple<M, int, int, int>>;
  EXPECT_EQ(events(0), (E{{M::Press, 0, 349, 0}, {M::Release, 0, 349, 0}}));
  EXPECT_EQ(events(1), (E{{M::Press, 639, 0, 0}, {M::Drag, 5, 6, 0}, {M::Release, 5, 6, 0}}));
  EXPECT_EQ(events(2), (E{{M::Cancel, 7, 8, 0}}));
  EXPECT_EQ(events(3), (E{{M::Wheel, 0, 0, 3}}));
  EXPECT_EQ(events(4), (E{{M::Wheel, 0, 0, -127}}));

  for (const char* bad :
       {"<click 640 0>", "<click 0 350>", "<click 1>", "<click 1 2 3>", "<drag 1 2 3>", "<click -1 0>", "<click x y>",
        "<wheel 0>", "<wheel 128>", "<wheel>", "<wheel 1 2>", "<rclick 1 2 3 4>"}) {
    EXPECT_FALSE(ParseKeyScript(bad, steps, error)) << bad;
  }
}

TEST(KeyScript, ErrorsNameTheirLine) {
  const struct {
    // A std::string, since one script holds a zero character that a C string would be cut at.
    std::string script;
    int line;
    const char* fragment;  // part of the message
  } cases[] = {
      {"<Enter>\n<Bogus>", 2, "unknown token <Bogus>"},
      {"a\nb\n<Enter", 3, "unclosed"},
      {"abc<Enter", 1, "unclosed"},
      {"<nul 256>", 1, "bad number"},
      {"<chr x>", 1, "bad number"},
      {"<chr -1>", 1, "bad number"},
      {"<wait>", 1, "unknown token"},
      {"<wait -1>", 1, "bad number"},
      {"<wait 1.2.3>", 1, "bad number"},
      {"<idle 2.5>", 1, "bad number"},
      {"<snap ../x>", 1, "bad snapshot name"},
      {"<snap a/b>", 1, "bad snapshot name"},
      {"<snap >", 1, "bad snapshot name"},
      {"<nul 1 2>", 1, "unknown token"},
      {"# fine\n\xe2\x82\xac", 2, "code page 437"},  // €
      {"\xff", 1, "UTF-8"},
      {std::string("a\0b", 3), 1, "control character 0"},
      {"x\x1b", 1, "<chr 27>"},
      {"# a comment may be long: " + std::string(100000, '#') + "\n<" + std::string(300, 'w') + ">", 2, "longer than"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> steps;
    // Lines count from 1, so a parser that left this at 0 would fail every case.
    int line = 0;
    std::string message;
    EXPECT_FALSE(ParseKeyScript(c.script, steps, line, message)) << c.script;
    EXPECT_EQ(line, c.line) << c.script;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << c.script << " gave: " << message;
    // Steps read before the error are dropped too: "a\nb\n<Enter" has two good keys ahead of its
    // bad third line, yet gives none.
    EXPECT_TRUE(steps.empty()) << c.script;

    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, steps, error));
    EXPECT_EQ(error, "line " + std::to_string(c.line) + ": " + message);
  }
}

}  // namespace
}  // namespace surface

namespace surface {
namespace {

// Every key a program can read is written as a token that reads back as that
// very key: each named key, each character code and each scan code.
TEST(KeyScriptWriter, EveryKeyReadsBackAsItself) {
  std::vector<KeyString> keys;
  for (int code = 0; code < 256; ++code) {
    keys.push_back(KeyString(1, static_cast<char>(code)));
    keys.push_back(ExtendedKey(code));
  }
  ASSERT_GT(KeyNames().size(), 100u);
  for (const std::string& name : KeyNames()) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("<" + name + ">", steps, error)) << error;
    keys.push_back(steps.at(0).key);
  }
  std::string script;
  for (const KeyString& key : keys) script += KeyScriptToken(key) + "\n";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, steps, error)) << error;
  ASSERT_EQ(steps.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(steps[i].kind, ScriptStep::Kind::Key);
    EXPECT_EQ(steps[i].key, keys[i]) << "token " << KeyScriptToken(keys[i]);
  }
}

TEST(KeyScriptWriter, NamesAndCharactersAsAPersonWouldWriteThem) {
  EXPECT_EQ(KeyScriptToken("a"), "a");
  EXPECT_EQ(KeyScriptToken("\xC9"), "╔");
  EXPECT_EQ(KeyScriptToken(" "), "<Space>");
  EXPECT_EQ(KeyScriptToken("<"), "<lt>");
  EXPECT_EQ(KeyScriptToken("#"), "<chr 35>");
  EXPECT_EQ(KeyScriptToken("\r"), "<Enter>");
  EXPECT_EQ(KeyScriptToken("\x01"), "<Ctrl-A>");
  EXPECT_EQ(KeyScriptToken(ExtendedKey(scan::kF1)), "<F1>");
  EXPECT_EQ(KeyScriptToken(ExtendedKey(1)), "<nul 1>");
  EXPECT_EQ(KeyScriptToken("ab"), "<chr 97> <chr 98>");
}

TEST(KeyScriptWriter, WaitsInTenthsOfASecond) {
  EXPECT_EQ(WaitToken(0), "");
  EXPECT_EQ(WaitToken(0.04), "");
  EXPECT_EQ(WaitToken(0.05), "<wait 0.1>");
  EXPECT_EQ(WaitToken(2.349), "<wait 2.3>");
  EXPECT_EQ(WaitToken(2.96), "<wait 3>");
  EXPECT_EQ(WaitToken(60), "<wait 60>");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(WaitToken(12.34), steps, error)) << error;
  EXPECT_DOUBLE_EQ(steps.at(0).seconds, 12.3);
}

}  // namespace
}  // namespace surface
