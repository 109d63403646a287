// The paint program's undo history on whole-page steps: an undo or redo of a
// page of noise (the worst case, every pixel changed and nothing to run-length
// code) and keeping such a step, each beside one copy of the drawing area.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "paint/core/undo_history.h"
#include "surface/surface.h"

namespace {

const surface::Image kCursor{5, 5, std::vector<uint8_t>(25, 11)};
constexpr int kPenX = 320, kPenY = 180;

// Attributes no run-length code can shorten, different for each seed.
void FillWithNoise(surface::Surface& s, uint32_t seed) {
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& a : s.pages[0]) {
    x = x * 1664525u + 1013904223u;
    a = static_cast<uint8_t>(x >> 28);
  }
}

surface::Surface NoiseSurface(uint32_t seed) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  FillWithNoise(s, seed);
  return s;
}

// Each iteration one undo or one redo of a whole page, in turn.
void BM_UndoRedoWholePage(benchmark::State& state) {
  surface::Surface s = NoiseSurface(1);
  paint::UndoHistory h;
  paint::StartPictureHistory(s, h, kCursor, kPenX, kPenY, {});
  FillWithNoise(s, 2);
  paint::KeepPictureStep(s, h, kCursor, kPenX, kPenY, {});
  bool undo = true;
  for (auto _ : state) {
    const bool done = undo ? paint::UndoPictureStep(s, h, kCursor, kPenX, kPenY, {})
                           : paint::RedoPictureStep(s, h, kCursor, kPenX, kPenY, {});
    if (!done) state.SkipWithError("no step to take back or give again");
    undo = !undo;
  }
}
BENCHMARK(BM_UndoRedoWholePage)->Unit(benchmark::kMicrosecond);

// What the command loop pays after a command that changed the whole page:
// compare, code and keep the step (the history fills to its bound and then
// drops a page for each one it keeps).
void BM_KeepWholePageStep(benchmark::State& state) {
  surface::Surface a = NoiseSurface(1), b = NoiseSurface(2);
  paint::UndoHistory h;
  paint::StartPictureHistory(a, h, kCursor, kPenX, kPenY, {});
  bool second = true;
  for (auto _ : state) {
    if (!paint::KeepPictureStep(second ? b : a, h, kCursor, kPenX, kPenY, {})) state.SkipWithError("no change");
    second = !second;
  }
}
BENCHMARK(BM_KeepWholePageStep)->Unit(benchmark::kMicrosecond);

// The reference: one copy of the drawing area.
void BM_CopyOfDrawingArea(benchmark::State& state) {
  surface::Surface s = NoiseSurface(1);
  std::vector<uint8_t> copy(paint::kDrawingAreaBytes);
  const uint8_t* area = s.pages[0].data() + paint::kDrawingAreaTop * surface::kWidth;
  for (auto _ : state) {
    std::memcpy(copy.data(), area, copy.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOfDrawingArea)->Unit(benchmark::kMicrosecond);

}  // namespace
