// Costs of the drawing operations the programs lean on: whole-page fills,
// ellipses and arcs, and one pen-cursor step. The fills are measured beside
// one pass over the page and, when OpenCV is there, beside its flood fill of
// the same page (the report at the end gives the ratios).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <numbers>

#if BENCH_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include "surface/surface.h"

namespace {

surface::Surface GraphicsSurface() {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  return s;
}

// Filling in the border colour: each pass turns the whole page into the next colour.
void BM_FloodFillWholePage(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  int attr = 1;
  for (auto _ : state) {
    surface::FloodFill(s, 320, 175, attr, attr);
    attr = attr % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillWholePage)->Unit(benchmark::kMicrosecond);

// Filling in a colour other than the border: what is filled must be told
// apart from what is still to fill some other way than by its colour.
void BM_FloodFillWholePageOtherBorder(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  int attr = 1;
  for (auto _ : state) {
    surface::FloodFill(s, 320, 175, attr, 15);
    attr = attr % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillWholePageOtherBorder)->Unit(benchmark::kMicrosecond);

// The reference for the fills: one pass that writes every pixel of the page.
void BM_OnePassOverPage(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  int attr = 1;
  for (auto _ : state) {
    std::memset(s.pages[0].data(), attr, s.pages[0].size());
    benchmark::ClobberMemory();
    attr = attr % 14 + 1;
  }
}
BENCHMARK(BM_OnePassOverPage)->Unit(benchmark::kMicrosecond);

// A serpentine corridor one pixel wide through the whole page: every other
// column a wall but for one gap, at alternate ends, so every run the fill
// finds is a single pixel: the worst case for a scanline fill.
void DrawMaze(surface::Surface& s) {
  for (int x = 1; x < 640; x += 2) {
    surface::DrawLine(s, x, 0, x, 349, 15);
    surface::SetPixel(s, x, (x / 2) % 2 ? 0 : 349, 0);
  }
}

void BM_FloodFillMaze(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  DrawMaze(s);
  int attr = 1;
  for (auto _ : state) {
    surface::FloodFill(s, 0, 0, attr, 15);
    attr = attr % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillMaze)->Unit(benchmark::kMicrosecond);

#if BENCH_WITH_OPENCV
// OpenCV's flood fill of the same page, in place, 4-connected like ours: it
// fills what has the colour of the seed, which on these pages is what ours
// fills. The first fill is checked against ours.
void OpenCvFloodFill(benchmark::State& state, surface::Surface& s, int seed_x, int seed_y) {
  surface::Surface ours = s;
  surface::FloodFill(ours, seed_x, seed_y, 1, 15);
  cv::Mat page(surface::kHeight, surface::kWidth, CV_8UC1, s.pages[0].data());
  cv::floodFill(page, cv::Point(seed_x, seed_y), cv::Scalar(1));
  if (s.pages[0] != ours.pages[0]) state.SkipWithError("OpenCV filled other pixels than ours");
  int attr = 2;
  for (auto _ : state) {
    cv::floodFill(page, cv::Point(seed_x, seed_y), cv::Scalar(attr));
    attr = attr % 14 + 1;
  }
}

void BM_OpenCvFloodFillWholePage(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  OpenCvFloodFill(state, s, 320, 175);
}
BENCHMARK(BM_OpenCvFloodFillWholePage)->Unit(benchmark::kMicrosecond);

void BM_OpenCvFloodFillMaze(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  DrawMaze(s);
  OpenCvFloodFill(state, s, 0, 0);
}
BENCHMARK(BM_OpenCvFloodFillMaze)->Unit(benchmark::kMicrosecond);
#endif

void BM_TileFillWholePage(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  uint8_t tile[32];
  for (int i = 0; i < 32; ++i) tile[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : 0x5A ^ (i * 37));  // no attribute 15
  for (auto _ : state) surface::TileFill(s, 320, 175, tile, 15);
}
BENCHMARK(BM_TileFillWholePage)->Unit(benchmark::kMicrosecond);

void BM_Ellipse(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  for (auto _ : state) surface::DrawEllipse(s, 320, 175, 200, 14);
}
BENCHMARK(BM_Ellipse)->Unit(benchmark::kMicrosecond);

// A pie wedge: an arc with both radius lines.
void BM_ArcWithRadiusLines(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  for (auto _ : state) surface::DrawEllipse(s, 320, 175, 200, 14, -0.5, -0.5 - std::numbers::pi, 0.73);
}
BENCHMARK(BM_ArcWithRadiusLines)->Unit(benchmark::kMicrosecond);

// One pen step: remove the 5 x 5 cursor, draw under it, put it back.
void BM_CursorStep(benchmark::State& state) {
  surface::Surface s = GraphicsSurface();
  surface::Image cursor;
  surface::DrawLine(s, 0, 2, 4, 2, 15);
  surface::DrawLine(s, 2, 0, 2, 4, 15);
  surface::CaptureImage(s, 0, 0, 4, 4, cursor);
  int x = 100;
  for (auto _ : state) {
    surface::PutImage(s, x, 100, cursor, surface::PutAction::Xor);
    surface::FillBox(s, x + 2, 102, x + 3, 103, 12);
    x = x >= 600 ? 100 : x + 1;
    surface::PutImage(s, x, 100, cursor, surface::PutAction::Xor);
  }
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kNanosecond);

}  // namespace
