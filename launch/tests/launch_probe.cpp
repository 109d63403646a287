// The smallest program that starts its surface through the launcher, as the
// two programs do: it writes a line of text, says "ready" on standard output
// and echoes each key it gets as hex bytes; "q" ends it.
#include <cstdio>

#include "launch/start_surface.h"
#include "surface/surface.h"

// SDL's system libraries keep allocations past exit that are not ours to free.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  const surface::Options options = surface::ParseOptions(argc, argv, "launch_probe", "");
  surface::Surface s;
  launch::StartSurface(s, options, "LAUNCHPROBE");
  surface::WriteText(s, "LAUNCH PROBE", true);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    const surface::KeyString key = surface::WaitKeys(s);
    for (unsigned char c : key) std::printf("key %02x\n", c);
    std::fflush(stdout);
    if (key == "q") surface::EndProgram(s, 0);
  }
}
