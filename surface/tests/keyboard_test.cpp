#include <gtest/gtest.h>

#include <chrono>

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
