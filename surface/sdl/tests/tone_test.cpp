/*
 * Checks that FillSquareWave gives the expected wave, carries its phase from call to call, and
 * writes silence for frequencies it cannot play.
 */
#include "surface/sdl/tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace surface {
namespace {

TEST(Tone, SquareWaveHasTheFrequencyAndJoinsAcrossPieces) {
  std::vector<int16_t> whole(8000);
  double phase = 0;
  FillSquareWave(whole, 8000, 1000, phase);
  // 1000 Hz at 8000 samples a second: four high, four low.
  EXPECT_GT(whole[0], 0);
  EXPECT_GT(whole[3], 0);
  EXPECT_LT(whole[4], 0);
  EXPECT_LT(whole[7], 0);
  int rises = 0;
  for (size_t i = 1; i < whole.size(); ++i) rises += whole[i - 1] < 0 && whole[i] > 0;
  // One cycle is 8 samples, so 8000 samples hold 1000 cycles; the first starts high without a
  // rise, leaving 999.
  EXPECT_EQ(rises, 999);

  std::vector<int16_t> pieces(8000);
  phase = 0;
  // The cut comes 7 samples into a cycle (2999 = 374 * 8 + 7), so the pieces match only if phase
  // carries over.
  FillSquareWave(std::span(pieces).first(2999), 8000, 1000, phase);
  FillSquareWave(std::span(pieces).subspan(2999), 8000, 1000, phase);
  EXPECT_EQ(pieces, whole);

  for (double hz : {0.0, 10.0, 4001.0, -5.0, std::nan("")}) {
    std::vector<int16_t> quiet(100, 1);
    phase = 0;
    FillSquareWave(quiet, 8000, hz, phase);
    EXPECT_EQ(quiet, std::vector<int16_t>(100, 0)) << hz;
  }
}

}  // namespace
}  // namespace surface
