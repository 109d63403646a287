#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "scratch_dir.h"
#include "surface/headless/headless.h"

namespace surface {
namespace {

// A surface with no front end can never receive a key: every wait must return at once.
TEST(Keyboard, NoFrontEndNeverBlocks) {
  Surface s;
  InitSurface(s);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PollKey(s), "");
  EXPECT_EQ(WaitKeys(s), "");
  EXPECT_EQ(WaitKeyFor(s, 30), "");
  Pause(s, 30);
  Tone(s, 999, 5);
  EXPECT_EQ(ReadLine(s, "> "), "");
  // Waiting as asked would take over a minute; a busy machine takes nowhere near that.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const float now = SecondsSinceMidnight(s);
  EXPECT_GE(now, 0.0f);
  EXPECT_LT(now, 86400.0f);

  // Keys already in the buffer come out in order, whichever read takes them.
  s.keys = {"a", ExtendedKey(scan::kF1), "c"};
  EXPECT_EQ(PollKey(s), "a");
  EXPECT_EQ(WaitKeyFor(s, 1), (KeyString{'\0', 59}));
  EXPECT_EQ(WaitKeys(s), "c");
}

// Mouse events wait among the keys in order; only WaitInput gives them, and
// the key reads pass over them, so no reader of keys takes one for a key.
TEST(Keyboard, MouseEventsReachOnlyTheReadersThatTakeThem) {
  Surface s;
  InitSurface(s);
  const MouseEvent press{MouseEvent::Kind::Press, 639, 349, 0};
  const MouseEvent wheel{MouseEvent::Kind::Wheel, 0, 0, -5};
  s.keys = {MouseKey(press), "a", MouseKey(wheel), MouseKey(press), "b", MouseKey(press)};
  Input in = WaitInput(s);
  ASSERT_TRUE(in.mouse);
  EXPECT_TRUE(in.key.empty());
  EXPECT_EQ(in.event.kind, MouseEvent::Kind::Press);
  EXPECT_EQ(in.event.x, 639);
  EXPECT_EQ(in.event.y, 349);
  in = WaitInput(s);
  EXPECT_FALSE(in.mouse);
  EXPECT_EQ(in.key, "a");
  in = WaitInput(s);
  ASSERT_TRUE(in.mouse);
  EXPECT_EQ(in.event.notches, -5);
  EXPECT_EQ(WaitKeys(s), "b");
  EXPECT_EQ(PollKey(s), "");
  EXPECT_TRUE(s.keys.empty());

  s.keys = {MouseKey(press), MouseKey(press)};
  EXPECT_EQ(WaitKeyFor(s, 1), "");
  // Coordinates off the canvas are brought onto it; a damaged event is no key and no event.
  MouseEvent back;
  ASSERT_TRUE(ReadMouseKey(MouseKey({MouseEvent::Kind::Drag, -5, 9999, 500}), back));
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 349);
  EXPECT_EQ(back.notches, 127);
  s.keys = {KeyString("\0\x09\0\0\0\0\0", 7), "c"};
  in = WaitInput(s);
  EXPECT_FALSE(in.mouse);
  EXPECT_EQ(in.key, "c");
  EXPECT_FALSE(ReadMouseKey(ExtendedKey(255), back));
}

class KeyboardRecording : public ScratchDirTest {};

// A recording holds the keys alone: a key script has no token for a single
// press or release, and the keys replay as they were read without them.
TEST_F(KeyboardRecording, MouseEventsAreLeftOutOfARecording) {
  std::string error;
  ASSERT_TRUE(StartKeyRecording(s_, "rec.keys", error)) << error;
  const MouseEvent press{MouseEvent::Kind::Press, 10, 20, 0};
  const MouseEvent release{MouseEvent::Kind::Release, 10, 20, 0};
  s_.keys = {MouseKey(press), "a", MouseKey(release), ExtendedKey(scan::kF1), MouseKey(press), "b"};
  EXPECT_TRUE(WaitInput(s_).mouse);
  EXPECT_EQ(WaitInput(s_).key, "a");
  EXPECT_TRUE(WaitInput(s_).mouse);
  EXPECT_EQ(WaitKeys(s_), ExtendedKey(scan::kF1));
  EXPECT_EQ(PollKey(s_), "b");  // passing over the press before it
  std::ifstream in("rec.keys");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "# keys as they were read; replay with --keys=FILE\na\n<F1>\nb\n");
}

TEST(Keyboard, ReadLineEditsWithBackspaceAndIgnoresOtherKeys) {
  Surface s;
  InitSurface(s);
  HeadlessConfig config;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<BkSp>ab<BkSp>c<Up><Esc>d<Enter>next", config.steps, error)) << error;
  AttachHeadless(s, std::move(config));
  EXPECT_EQ(ReadLine(s, "? "), "acd");
  EXPECT_EQ(PollKey(s), "n") << "the keys after Enter are left for the program";
}

}  // namespace
}  // namespace surface
