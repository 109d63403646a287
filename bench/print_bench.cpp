// RONDELY's printing of a whole text with pictures in it, to a printer that
// takes bytes at once: headless and in the window, where the poll for Esc
// before every line and after every column of a picture asks the display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/text_fixture.h"
#include "bench/window_display.h"
#include "editor/editor_state.h"
#include "editor/print/print_text.h"
#include "media/screen_file.h"
#include "surface/headless/headless.h"
#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

constexpr int kPictureLines[] = {300, 600, 900, 1200, 1500};

// A picture of noise over the drawing area, as PIC.EGA in `folder`.
void WritePicture(const std::string& folder) {
  surface::Surface s;
  surface::InitSurface(s);
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  std::mt19937 random(11);
  for (uint8_t& pixel : s.pages[0]) pixel = static_cast<uint8_t>(random() % 16);
  const std::vector<uint8_t> bytes = media::EncodeScreenFile(s, {0, 8, 639, 349});
  testing_support::WriteWholeFile(folder + "/PIC.EGA", std::string(bytes.begin(), bytes.end()));
}

void PrintTextWithPictures(benchmark::State& state, bool window) {
  if (window && !bench::EnsureWindowDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  testing_support::ScratchFolder folder{"print-bench"};
  WritePicture(folder.path);
  surface::Surface s;
  surface::InitSurface(s);
  editor::EditorState ed;
  // The strips the picture printer shows its progress with, as start-up captures them.
  ed.vertical_strip = surface::Image{8, 342, std::vector<uint8_t>(8 * 342, 15)};
  ed.horizontal_strip = surface::Image{640, 8, std::vector<uint8_t>(640 * 8, 15)};
  for (int line = 1; line <= bench::kTextLines; ++line) {
    std::string text = "line " + std::to_string(line) + " of the text, with words to print on it";
    text.resize(editor::kLineWidth, ' ');
    ed.buffer.text[static_cast<size_t>(line)] = text;
  }
  for (const int line : kPictureLines) {
    std::string text = "~~PIC.EGA/L/P";
    text.resize(editor::kLineWidth, ' ');
    ed.buffer.text[static_cast<size_t>(line)] = text;
  }
  ed.line_count = bench::kTextLines;
  surface::SetPrinterDestination(s, "/dev/null");
  std::string error;
  if (window) {
    surface::Options options;
    options.scale = 1;
    if (!surface::AttachSdl(s, options, "BENCH", error)) std::fprintf(stderr, "%s\n", error.c_str());
  } else {
    // Keys held back for good: every poll finds none.
    surface::HeadlessConfig config;
    surface::ParseKeyScript("<idle 999999999> <idle 999999999> x", config.steps, error);
    surface::AttachHeadless(s, std::move(config));
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  for (auto _ : state) editor::PrintText(s, ed, std::string(editor::kPrinterDestination));
  std::filesystem::current_path(before);
}

void BM_PrintTextWithPicturesHeadless(benchmark::State& state) { PrintTextWithPictures(state, false); }
BENCHMARK(BM_PrintTextWithPicturesHeadless)->Unit(benchmark::kMillisecond);

void BM_PrintTextWithPicturesInTheWindow(benchmark::State& state) { PrintTextWithPictures(state, true); }
BENCHMARK(BM_PrintTextWithPicturesInTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
