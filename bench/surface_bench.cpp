// Fills and ellipses on a whole page.
#include <benchmark/benchmark.h>

#include "surface/surface.h"

static void BM_FloodFillWholePage(benchmark::State& state) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  int attr = 1;
  for (auto _ : state) {
    surface::FloodFill(s, 320, 175, attr, attr);
    attr = attr % 15 + 1;
  }
}
BENCHMARK(BM_FloodFillWholePage);

BENCHMARK_MAIN();
