// The picture file's worst case: every pixel of the drawing area different
// from its left neighbour, 640 x 342 runs, 218,881 records with the header.
// Encoding it, saving it through the file layer (its fsync included),
// checking it, and drawing it at the saved size and scaled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/screen_file.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

surface::Surface WorstCaseSurface() {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  for (int y = 8; y < surface::kHeight; ++y)
    for (int x = 0; x < surface::kWidth; ++x)
      s.pages[0][static_cast<size_t>(y) * surface::kWidth + x] = static_cast<uint8_t>(1 + (x + y) % 15);
  return s;
}

bool IsWorstCase(const std::vector<uint8_t>& file) { return media::ScreenFileRecordCount(file) == 1 + 640 * 342; }

void BM_EncodeWorstCasePicture(benchmark::State& state) {
  surface::Surface s = WorstCaseSurface();
  std::vector<uint8_t> file;
  for (auto _ : state) {
    file = media::EncodeScreenFile(s, media::kDrawingArea);
    benchmark::DoNotOptimize(file.data());
  }
  if (!IsWorstCase(file)) state.SkipWithError("not the worst case");
}
BENCHMARK(BM_EncodeWorstCasePicture)->Unit(benchmark::kMillisecond);

// As the save command does it: a row hook, and the file replaced safely.
void BM_SaveWorstCasePicture(benchmark::State& state) {
  testing_support::ScratchFolder folder{"screen-file-bench"};
  surface::Surface s = WorstCaseSurface();
  int errors = 0;
  s.on_error = [&errors](int) { ++errors; };
  const std::string name = folder.path + "/WORST.EGA";
  int rows = 0;
  for (auto _ : state) {
    media::WriteScreenFile(s, name, media::kDrawingArea, [&rows](int) { ++rows; });
    if (folder.path.empty() || errors > 0) {
      state.SkipWithError("the file layer reported an error");
      break;
    }
  }
  benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_SaveWorstCasePicture)->Unit(benchmark::kMillisecond);

void BM_CheckWorstCasePicture(benchmark::State& state) {
  surface::Surface s = WorstCaseSurface();
  const std::vector<uint8_t> file = media::EncodeScreenFile(s, media::kDrawingArea);
  for (auto _ : state) benchmark::DoNotOptimize(media::CheckScreenFile(file).ok);
}
BENCHMARK(BM_CheckWorstCasePicture)->Unit(benchmark::kMillisecond);

// Drawn into a target of the saved size (scale 1 x 1), and into half of it
// each way, where the boxes overlap and are clipped.
void BM_DrawWorstCasePicture(benchmark::State& state, media::ScreenRect target) {
  surface::Surface s = WorstCaseSurface();
  const std::vector<uint8_t> file = media::EncodeScreenFile(s, media::kDrawingArea);
  for (auto _ : state) {
    if (!media::DrawScreenFile(s, file, target)) {
      state.SkipWithError("the file was refused");
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_DrawWorstCasePicture, same_size, media::kDrawingArea)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWorstCasePicture, half_size, media::ScreenRect{0, 8, 319, 178})->Unit(benchmark::kMillisecond);

}  // namespace
