// Costs of the screen dump: the longest band stream (24-pin landscape, 80
// bands of 4217 bytes) built with and without the keyboard poll after every
// column, one poll alone, and a whole dump to a printer that takes bytes at
// once. A 24-pin printer needs minutes for such a page, so the dump must never
// be what the user waits for, and the poll must not be its main cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench/window_display.h"
#include "media/band_encoder.h"
#include "paint/paint_state.h"
#include "paint/print/screen_dump.h"
#include "surface/headless/headless.h"
#include "surface/printer.h"
#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"

namespace {

using media::PrinterPins;
using media::PrintOrientation;

enum class Keyboard { None, Headless, Window };

// A page of random attributes, so that every column has dots to encode. With
// the headless front end the keys are held back for good: every poll finds none.
surface::Surface DumpSurface(Keyboard keyboard) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::SetTextGrid(s, 80, 43);
  std::mt19937 random(7);
  for (uint8_t& pixel : s.pages[0]) pixel = static_cast<uint8_t>(random() % 16);
  if (keyboard == Keyboard::Headless) {
    surface::HeadlessConfig config;
    std::string error;
    // Four billion polls: more than any run of these benchmarks makes.
    if (!surface::ParseKeyScript("<idle 999999999> <idle 999999999> <idle 999999999> <idle 999999999> x", config.steps,
                                 error)) {
      std::abort();
    }
    surface::AttachHeadless(s, std::move(config));
  }
  if (keyboard == Keyboard::Window) {
    surface::Options options;
    options.scale = 1;
    std::string error;
    if (!surface::AttachSdl(s, options, "BENCH", error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  return s;
}

// Builds the 80 bands of the longest stream; with `poll`, each column polls as the dump does.
void BuildLongestStream(benchmark::State& state, Keyboard keyboard, bool poll) {
  surface::Surface s = DumpSurface(keyboard);
  auto check = [&s] { return paint::PollForEsc(s); };
  const media::ColumnHook hook = poll ? media::ColumnHookFor(check) : media::ColumnHook{};
  const int bands = media::BandCount(PrintOrientation::Landscape);
  std::string band;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (int k = 0; k < bands; ++k) {
      const bool whole = media::BuildBand(s, PrinterPins::TwentyFour, PrintOrientation::Landscape, k, band, hook);
      benchmark::DoNotOptimize(whole);
      bytes += static_cast<int64_t>(band.size());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(bytes);
  state.counters["columns"] = benchmark::Counter(static_cast<double>(state.iterations()) * bands * 342,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LongestBandStreamWithoutPolling(benchmark::State& state) { BuildLongestStream(state, Keyboard::None, false); }
BENCHMARK(BM_LongestBandStreamWithoutPolling)->Unit(benchmark::kMillisecond);

// The hook's own cost: a call after every column that never stops the band.
void BM_LongestBandStreamWithAnIdleHook(benchmark::State& state) {
  surface::Surface s = DumpSurface(Keyboard::None);
  int64_t calls = 0;
  auto count = [&calls] { return ++calls < 0; };
  const media::ColumnHook hook = media::ColumnHookFor(count);
  std::string band;
  for (auto _ : state) {
    for (int k = 0; k < media::BandCount(PrintOrientation::Landscape); ++k) {
      benchmark::DoNotOptimize(
          media::BuildBand(s, PrinterPins::TwentyFour, PrintOrientation::Landscape, k, band, hook));
    }
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_LongestBandStreamWithAnIdleHook)->Unit(benchmark::kMillisecond);

void BM_LongestBandStreamPollingNoFrontEnd(benchmark::State& state) { BuildLongestStream(state, Keyboard::None, true); }
BENCHMARK(BM_LongestBandStreamPollingNoFrontEnd)->Unit(benchmark::kMillisecond);

void BM_LongestBandStreamPollingHeadless(benchmark::State& state) {
  BuildLongestStream(state, Keyboard::Headless, true);
}
BENCHMARK(BM_LongestBandStreamPollingHeadless)->Unit(benchmark::kMillisecond);

// The same in the window, whose poll asks the display for events: it must not
// be what the dump costs there either.
void BM_LongestBandStreamPollingWindow(benchmark::State& state) {
  if (!bench::EnsureWindowDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  BuildLongestStream(state, Keyboard::Window, true);
}
BENCHMARK(BM_LongestBandStreamPollingWindow)->Unit(benchmark::kMillisecond);

// One poll that finds no key, as the dump makes after every column.
void BM_PollForEscHeadless(benchmark::State& state) {
  surface::Surface s = DumpSurface(Keyboard::Headless);
  for (auto _ : state) benchmark::DoNotOptimize(paint::PollForEsc(s));
}
BENCHMARK(BM_PollForEscHeadless)->Unit(benchmark::kNanosecond);

// The whole command's dump: probe, set-up, bands, inversions on the screen and
// their restoration, reset, to a printer that never makes it wait.
void WholeLandscapeDump(benchmark::State& state, Keyboard keyboard) {
  surface::Surface s = DumpSurface(keyboard);
  surface::SetPrinterDestination(s, "/dev/null");
  paint::PaintState p;
  p.images.pen_cursor = surface::Image{5, 5, std::vector<uint8_t>(25, 11)};
  p.images.status_bar = surface::Image{640, 8, std::vector<uint8_t>(640 * 8, 15)};
  p.images.vertical_strip = surface::Image{8, 342, std::vector<uint8_t>(8 * 342, 15)};
  for (auto _ : state) paint::ScreenDump(s, p, PrinterPins::TwentyFour, PrintOrientation::Landscape);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations()) *
      (2 + 3 + 80 * (media::BandLength(PrinterPins::TwentyFour, PrintOrientation::Landscape) + 2) + 2));
}

void BM_WholeLandscapeDumpToNullPrinter(benchmark::State& state) { WholeLandscapeDump(state, Keyboard::Headless); }
BENCHMARK(BM_WholeLandscapeDumpToNullPrinter)->Unit(benchmark::kMillisecond);

// The same in the window, which also shows the bands' inversions as they go.
void BM_WholeLandscapeDumpInTheWindow(benchmark::State& state) {
  if (!bench::EnsureWindowDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  WholeLandscapeDump(state, Keyboard::Window);
}
BENCHMARK(BM_WholeLandscapeDumpInTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
