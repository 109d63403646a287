// Costs of a headless snapshot (NAME.png, NAME.pgm and NAME.txt): whole-program
// tests take one at every <snap> and at the end, so they must stay cheap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "surface/headless/headless.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

surface::Surface GraphicsPage() {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  return s;
}

// What a test's snapshot of a drawing shows: a few shapes, a fill, the status line.
surface::Surface DrawingPage() {
  surface::Surface s = GraphicsPage();
  surface::DrawBox(s, 40, 30, 250, 160, 12);
  surface::DrawEllipse(s, 420, 200, 120, 14);
  surface::FloodFill(s, 420, 200, 4, 14);
  surface::DrawLine(s, 0, 340, 639, 20, 10);
  surface::MoveCursor(s, 43, 1);
  surface::WriteText(s, "Draw  X:320 Y:175  Colour 15  Pen 1");
  return s;
}

// A page with lines through nearly every cell, in every colour: the most the
// picture has to compress and the overlay text to read.
surface::Surface BusyPage() {
  surface::Surface s = GraphicsPage();
  for (int i = 0; i < 40; ++i) surface::DrawLine(s, 0, i * 8, 639, 349 - i * 8, i % 15 + 1);
  surface::DrawEllipse(s, 320, 175, 150, 14);
  surface::FloodFill(s, 320, 175, 4, 14);
  surface::FillBox(s, 20, 20, 200, 90, 9);
  surface::MoveCursor(s, 43, 1);
  surface::WriteText(s, "Draw  X:320 Y:175  Colour 15  Pen 1");
  return s;
}

// A graphics page of menus and prompts: text in every row, in many colours.
// The overlay text of such a page matches the most cells against the font.
surface::Surface GraphicsTextPage() {
  surface::Surface s = GraphicsPage();
  for (int r = 1; r <= 43; ++r) {
    surface::SetColors(s, r % 15 + 1);
    surface::MoveCursor(s, r, 1);
    std::string row;
    for (int c = 0; c < 79; ++c) row += static_cast<char>(c % 11 == 10 ? ' ' : 'A' + (r * 5 + c) % 58);
    surface::WriteText(s, row);
  }
  return s;
}

// An editing screen: 25 rows of text in two colours.
surface::Surface FullTextScreen() {
  surface::Surface s;
  surface::InitSurface(s);
  for (int r = 1; r <= 25; ++r) {
    surface::SetColors(s, r == 1 ? 0 : 7, r == 1 ? 7 : 1);
    surface::MoveCursor(s, r, 1);
    std::string row;
    for (int c = 0; c < 80; ++c) row += static_cast<char>(r == 25 ? 0xCD : 'a' + (r * 7 + c) % 26);
    surface::WriteText(s, row.substr(0, r == 25 ? 79 : 80));
  }
  return s;
}

enum class Name { New, Taken };

// Each snapshot under a new name, as a test's script takes them, or over the
// files of the one before.
void RunSnapshots(benchmark::State& state, const surface::Surface& s, Name name) {
  testing_support::ScratchFolder folder{"surface-bench"};
  if (folder.path.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string snap = folder.path + "/snap";
  // Kept from snapshot to snapshot, as a run keeps them.
  const surface::SnapshotBuffersPtr buffers = surface::MakeSnapshotBuffers();
  for (auto _ : state) {
    if (name == Name::New) {
      state.PauseTiming();
      for (const char* ext : {".png", ".pgm", ".txt"}) std::remove((snap + ext).c_str());
      state.ResumeTiming();
    }
    if (!surface::WriteSnapshot(s, folder.path, "snap", *buffers)) {
      state.SkipWithError("the snapshot could not be written");
      break;
    }
  }
}

void BM_SnapshotDrawing(benchmark::State& state) { RunSnapshots(state, DrawingPage(), Name::New); }
BENCHMARK(BM_SnapshotDrawing)->Unit(benchmark::kMicrosecond);

void BM_SnapshotBusyPage(benchmark::State& state) { RunSnapshots(state, BusyPage(), Name::New); }
BENCHMARK(BM_SnapshotBusyPage)->Unit(benchmark::kMicrosecond);

void BM_SnapshotTextScreen(benchmark::State& state) { RunSnapshots(state, FullTextScreen(), Name::New); }
BENCHMARK(BM_SnapshotTextScreen)->Unit(benchmark::kMicrosecond);

void BM_SnapshotDrawingOverAnEarlierOne(benchmark::State& state) { RunSnapshots(state, DrawingPage(), Name::Taken); }
BENCHMARK(BM_SnapshotDrawingOverAnEarlierOne)->Unit(benchmark::kMicrosecond);

void BM_SnapshotGraphicsText(benchmark::State& state) { RunSnapshots(state, GraphicsTextPage(), Name::New); }
BENCHMARK(BM_SnapshotGraphicsText)->Unit(benchmark::kMicrosecond);

// What a program reading a screen field by field pays: every cell of that
// page read back through ReadScreenChar, as the snapshot's text is matched.
void BM_ReadScreenCharWholeGraphicsPage(benchmark::State& state) {
  surface::Surface s = GraphicsTextPage();
  for (auto _ : state) {
    int sum = 0;
    for (int r = 1; r <= 43; ++r) {
      for (int c = 1; c <= 80; ++c) sum += surface::ReadScreenChar(s, r, c);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 43 * 80);
}
BENCHMARK(BM_ReadScreenCharWholeGraphicsPage)->Unit(benchmark::kMicrosecond);

}  // namespace
