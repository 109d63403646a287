// Measures what the SDL front end costs during long drawing work: the same
// loop of display changes, once without a front end and once with the window
// presenting as it goes. Run on a display (or under Xvfb).
//
//   sdl_present_cost [OPERATIONS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"

using namespace surface;

namespace {

// A stand-in for a drawing operation of a few hundred pixels: a 20 x 20 box
// written straight into the page, noted as a change like any drawing call.
double DrawBoxes(Surface& s, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    const int x0 = (i * 37) % (kWidth - 20);
    const int y0 = (i * 53) % (kHeight - 20);
    for (int y = y0; y < y0 + 20; ++y) {
      for (int x = x0; x < x0 + 20; ++x) s.pages[0][y * kWidth + x] = static_cast<uint8_t>(i & 15);
    }
    NoteChange(s);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  Surface s;
  InitSurface(s);
  SetScreenMode(s, Mode::Graphics, 0, 0);
  const double bare = DrawBoxes(s, count);

  std::string error;
  if (!AttachSdl(s, Options{}, "PRESENT COST", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double shown = DrawBoxes(s, count);
  std::printf("%d operations: %.3f s without a window, %.3f s with it (%+.1f%%)\n", count, bare, shown,
              (shown / bare - 1) * 100);
  EndProgram(s, 0);
}
