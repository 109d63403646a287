// Measures what the SDL front end costs during long drawing work: the same
// loop of display changes without a front end and with the window presenting
// as it goes. Run on a display (or under Xvfb).
//
//   sdl_present_cost [OPERATIONS] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"

using namespace surface;

namespace {

// Filled 20 x 20 boxes across the page, as long drawing work does.
double DrawBoxes(Surface& s, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    const int x0 = (i * 37) % (kWidth - 20);
    const int y0 = (i * 53) % (kHeight - 20);
    FillBox(s, x0, y0, x0 + 19, y0 + 19, i & 15);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  Surface s;
  InitSurface(s);
  SetScreenMode(s, Mode::Graphics, 0, 0);
  std::string error;
  if (!AttachSdl(s, Options{}, "PRESENT COST", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Alternate the two so that a busy machine disturbs both alike; the
  // quickest round of each is the least disturbed.
  const FrontEnd sdl = s.front_end;
  std::vector<double> bare, shown;
  for (int r = 0; r < rounds; ++r) {
    s.front_end = FrontEnd{};
    bare.push_back(DrawBoxes(s, count));
    s.front_end = sdl;
    Pause(s, 0);  // work starts after a wait, as it does after a key
    shown.push_back(DrawBoxes(s, count));
  }
  const double b = *std::min_element(bare.begin(), bare.end());
  const double w = *std::min_element(shown.begin(), shown.end());
  std::printf("%d operations, best of %d: %.3f s without presenting, %.3f s with the window (%+.1f%%)\n", count, rounds,
              b, w, (w / b - 1) * 100);
  EndProgram(s, 0);
}
