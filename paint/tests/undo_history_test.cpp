// The undo history on its own: what its steps cost, that it keeps within its
// bounds by dropping the oldest steps, and that undo and redo give back every
// state it still holds; and on the picture page, that undoing back to the
// saved picture leaves no unsaved work.
#include "paint/core/undo_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "paint/core/core_state.h"
#include "paint/core/pen.h"
#include "paint/core/startup.h"
#include "paint/core/unsaved_work.h"
#include "surface/headless/headless.h"
#include "surface/testing/program_run.h"

namespace paint_test {
namespace {

using State = std::vector<uint8_t>;

constexpr size_t kArea = paint::kDrawingAreaBytes;

// A page of attributes no run-length code can shorten: state `n` of a series.
State Noise(uint64_t n) {
  State area(kArea);
  uint8_t* at = area.data();
  uint64_t x = 0x9E3779B97F4A7C15ull * (n + 1);
  for (size_t i = 0; i < kArea; i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const uint64_t nibbles = x & 0x0F0F0F0F0F0F0F0Full;
    std::memcpy(at + i, &nibbles, 8);  // the area is a whole number of eight-byte words
  }
  return area;
}

// The blank page with strokes 0..n-1 drawn: stroke k is a row of 30 pixels
// of its own (340 rows, 90 columns apart).
State Strokes(int n) {
  State area(kArea, 0);
  for (int k = 0; k < n; ++k) {
    const size_t at = static_cast<size_t>(k % 340) * surface::kWidth + static_cast<size_t>(k / 340 * 90);
    for (size_t d = 0; d < 30; ++d) area[at + d] = static_cast<uint8_t>(1 + k % 15);
  }
  return area;
}

const State kNoExtra;

TEST(UndoHistory, TwoThousandWholePageStepsStayWithinTheBytesDroppingTheOldest) {
  paint::UndoHistory h;
  paint::StartHistory(h, Noise(0), kNoExtra);
  constexpr int kSteps = 2000;
  size_t most = 0;
  for (int n = 1; n <= kSteps; ++n) {
    ASSERT_TRUE(paint::KeepStep(h, Noise(static_cast<uint64_t>(n)), kNoExtra));
    most = std::max(most, h.bytes);
  }
  EXPECT_LE(most, h.limits.bytes);
  // Each step costs about a page, no more: far more than a hundred are kept.
  const size_t kept = h.done;
  EXPECT_GE(kept, 250u);
  EXPECT_LT(kept, static_cast<size_t>(kSteps));
  EXPECT_EQ(h.steps.size(), kept);
  // Every kept step goes back to its state; the oldest ones are gone.
  for (size_t back = 1; back <= kept; ++back) {
    ASSERT_TRUE(paint::StepBack(h));
    if (back % 97 == 0 || back == kept) {
      ASSERT_TRUE(h.area == Noise(kSteps - back)) << back;
    }
  }
  EXPECT_FALSE(paint::StepBack(h));
  EXPECT_TRUE(h.area == Noise(kSteps - kept));
  for (size_t forward = 1; forward <= kept; ++forward) ASSERT_TRUE(paint::StepForward(h));
  EXPECT_FALSE(paint::StepForward(h));
  EXPECT_TRUE(h.area == Noise(kSteps));
}

TEST(UndoHistory, TwoThousandStrokesAreAllKeptAndCostWhatTheyChanged) {
  paint::UndoHistory h;
  paint::StartHistory(h, Strokes(0), kNoExtra);
  for (int n = 1; n <= 2000; ++n) ASSERT_TRUE(paint::KeepStep(h, Strokes(n), kNoExtra));
  EXPECT_EQ(h.done, 2000u);
  // Thirty pixels and the bookkeeping of a step, not a page.
  EXPECT_LT(h.bytes / 2000, 200u);
  while (paint::StepBack(h)) {
  }
  EXPECT_TRUE(h.area == Strokes(0));
  EXPECT_EQ(h.done, 0u);
}

TEST(UndoHistory, AHundredAlternatingReversesCostAlmostNothing) {
  State page = Noise(3), reversed = page;
  for (uint8_t& a : reversed) a ^= 15;
  paint::UndoHistory h;
  paint::StartHistory(h, page, kNoExtra);
  for (int n = 1; n <= 100; ++n) ASSERT_TRUE(paint::KeepStep(h, n % 2 ? reversed : page, kNoExtra));
  EXPECT_EQ(h.done, 100u);
  EXPECT_LT(h.bytes, 100u * 100);
  for (int n = 0; n < 99; ++n) ASSERT_TRUE(paint::StepBack(h));
  EXPECT_TRUE(h.area == reversed);
}

TEST(UndoHistory, TheStepLimitDropsTheOldestAndANewChangeDropsTheRedo) {
  paint::UndoHistory h;
  h.limits.steps = 3;
  const State tiles_a(640, 1), tiles_b(640, 2);
  paint::StartHistory(h, Strokes(0), tiles_a);
  EXPECT_FALSE(paint::KeepStep(h, Strokes(0), tiles_a)) << "no change, no step";
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(paint::KeepStep(h, Strokes(n), n == 5 ? tiles_b : tiles_a));
  EXPECT_EQ(h.steps.size(), 3u);
  ASSERT_TRUE(paint::StepBack(h));
  EXPECT_TRUE(h.area == Strokes(4));
  EXPECT_TRUE(h.extra == tiles_a);
  ASSERT_TRUE(paint::StepBack(h));
  // A new change in place of stroke 4: stroke 4 and 5 cannot come back.
  ASSERT_TRUE(paint::KeepStep(h, Noise(1), tiles_a));
  EXPECT_FALSE(paint::StepForward(h));
  ASSERT_TRUE(paint::StepBack(h));
  EXPECT_TRUE(h.area == Strokes(3));
  ASSERT_TRUE(paint::StepBack(h));
  EXPECT_TRUE(h.area == Strokes(2));
  EXPECT_FALSE(paint::StepBack(h));
}

// Undo on the page: the pen cursor is no part of what is kept, and undoing
// back to the saved picture is no unsaved work.
TEST(UndoHistory, UndoingBackToTheSavedPictureLeavesNoUnsavedWork) {
  testing_support::ScratchFolder folder{"kalmoth-undo"};
  surface::Surface s;
  paint::CoreState p;
  surface::InitSurface(s);
  surface::HeadlessConfig config;
  config.snap_dir = folder.path + "/snaps";
  surface::AttachHeadless(s, std::move(config));
  // A macro name keeps the title screen away; the macro itself need not exist.
  paint::StartUp(s, p, folder.path + "/NONE.MAC");
  const auto bytes = std::as_writable_bytes(std::span(p.patterns.tiles));
  const std::span<uint8_t> tiles(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  const State page_before = s.pages[0];

  paint::StartPictureHistory(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, tiles);
  paint::SetPenMode(p, paint::PenMode::Draw);
  for (int k = 0; k < 4; ++k) paint::MovePen(s, p, surface::ExtendedKey(surface::scan::kRight));
  p.patterns.tiles[2][7] ^= 0x55;
  ASSERT_TRUE(paint::KeepPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, tiles));
  ASSERT_TRUE(paint::HoldsUnsavedWork(s, p));

  ASSERT_TRUE(paint::UndoPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, tiles));
  EXPECT_FALSE(paint::HoldsUnsavedWork(s, p));
  // The picture is the first one, with the cursor moved to where the pen now is.
  State want = page_before;
  for (const auto& [x, y] : {std::pair{320, 180}, std::pair{p.pen.x, p.pen.y}}) {
    for (int dy = 0; dy < 5; ++dy) {
      for (int dx = 0; dx < 5; ++dx) {
        want[static_cast<size_t>(y + dy) * surface::kWidth + static_cast<size_t>(x + dx)] ^=
            p.images.pen_cursor.pixels[static_cast<size_t>(dy * 5 + dx)];
      }
    }
  }
  EXPECT_EQ(p.pen.x, 324);
  EXPECT_TRUE(s.pages[0] == want);

  ASSERT_TRUE(paint::RedoPictureStep(s, p.history, p.images.pen_cursor, p.pen.x, p.pen.y, tiles));
  EXPECT_TRUE(paint::HoldsUnsavedWork(s, p));
}

}  // namespace
}  // namespace paint_test
