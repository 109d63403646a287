// A test program for the SDL window: shows eight known colours and writes
// every KeyString it receives as hex bytes, one line each, to standard output.
// "p" also writes the window's picture to PREFIX<n>.ppm; "t" sounds a tone and
// reports how long it took; "b" keeps the program busy for a second without
// looking at the keyboard; "n" gives the window's title the note "NOTE"; "z"
// works as a screen dump does, 80 bands of 342 columns of some 0.3 ms each
// with a poll for Esc after every column, and says "band N" after each band,
// "stopped N" when Esc stopped band N.
// The program works in PREFIX's folder, where screenshots land.
//
// With --text it shows a text screen with the cursor (a full block) at row 1,
// column 1 instead; with --echo that text screen also shows every other
// printable key typed, as a terminal echoes it. --stripes shows canvas rows
// of white and black in turn in the top half and columns in the bottom half.
// --unsaved tells the window the program holds unsaved work; --no-grab
// leaves the desktop's shortcuts to the desktop. --mouse also reports each
// mouse event as "mouse KIND X Y NOTCHES" (KIND: press, drag, release,
// cancel, wheel), X and Y in canvas pixels.
//
//   sdl_key_echo PREFIX [--scale=N] [--aspect=1:1] [--text|--echo|--stripes] [--unsaved] [--no-grab] [--mouse]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"

using namespace surface;

// SDL's system libraries (D-Bus, X) keep allocations past exit that are not
// ours to free; in checked builds they would turn every exit status into a
// leak report. The front end's own state stays reachable from the surface.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// Top row of quarters: attribute 0 (shown in the background colour, blue), red,
// yellow, white; bottom row: green, magenta, dark grey, light cyan.
constexpr int kQuarterAttrs[2][4] = {{0, 4, 14, 15}, {2, 5, 8, 11}};

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sdl_key_echo PREFIX [--scale=N] [--aspect=A] [--text]\n");
    return 2;
  }
  Options options;
  bool text = false, echo = false, stripes = false, unsaved = false, mouse = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--text") == 0) text = true;
    if (std::strcmp(argv[i], "--echo") == 0) text = echo = true;
    if (std::strcmp(argv[i], "--stripes") == 0) stripes = true;
    if (std::strcmp(argv[i], "--unsaved") == 0) unsaved = true;
    if (std::strcmp(argv[i], "--mouse") == 0) mouse = true;
    if (std::strcmp(argv[i], "--no-grab") == 0) options.no_grab = true;
    if (std::strncmp(argv[i], "--scale=", 8) == 0) options.scale = std::atoi(argv[i] + 8);
    if (std::strncmp(argv[i], "--aspect=", 9) == 0) options.aspect = argv[i] + 9;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]).parent_path();
  if (!folder.empty() && chdir(folder.c_str()) != 0) std::perror("chdir");
  Surface s;
  InitSurface(s);
  if (unsaved) s.unsaved_work = [] { return true; };
  if (text) {
    SetScreenMode(s, Mode::Text, 0, 0);
    SetColors(s, 14, 1);
    ClearScreen(s, ClearScope::WholePage);
    WriteText(s, "KEYECHO");
    MoveCursor(s, 1, 1, 1, 0, 7);
  } else {
    SetScreenMode(s, Mode::Graphics, 0, 0);
    SetColors(s, 15, 1);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int stripe = (y < kHeight / 2 ? y : x) % 2 ? 15 : 0;
        s.pages[0][y * kWidth + x] = stripes ? stripe : kQuarterAttrs[y * 2 / kHeight][x * 4 / kWidth];
      }
    }
  }
  ++s.generation;

  std::string error;
  if (!AttachSdl(s, options, "KEYECHO", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  int frames = 0;
  for (;;) {
    KeyString key;
    if (mouse) {
      const Input in = WaitInput(s);
      if (in.mouse) {
        static const char* const kKinds[] = {"press", "drag", "release", "cancel", "wheel"};
        std::printf("mouse %s %d %d %d\n", kKinds[static_cast<int>(in.event.kind)], in.event.x, in.event.y,
                    in.event.notches);
        std::fflush(stdout);
        continue;
      }
      key = in.key;
    } else {
      key = WaitKeys(s);
    }
    std::string hex;
    for (unsigned char c : key) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%s%02x", hex.empty() ? "" : " ", c);
      hex += byte;
    }
    std::printf("key %s\n", hex.c_str());
    if (key == "p") {
      const std::string path = std::string(argv[1]) + std::to_string(++frames) + ".ppm";
      std::printf("%s %s\n", WriteSdlFrame(s, path) ? "frame" : "noframe", path.c_str());
    }
    if (key == "b") std::this_thread::sleep_for(std::chrono::seconds(1));
    if (key == "n") s.title_note = "NOTE";
    if (key == "z") {
      bool stopped = false;
      for (int band = 1; band <= 80 && !stopped; ++band) {
        for (int column = 0; column < 342 && !stopped; ++column) {
          const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
          while (std::chrono::steady_clock::now() < until) {
          }
          if (PollKey(s) == KeyString(1, kEsc)) {
            std::printf("stopped %d\n", band);
            stopped = true;
          }
        }
        if (!stopped) std::printf("band %d\n", band);
        std::fflush(stdout);
      }
    }
    if (key == "t") {
      const auto start = std::chrono::steady_clock::now();
      Tone(s, 440, 4);
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      std::printf("tone %lld\n", static_cast<long long>(ms));
    }
    if (echo && key.size() == 1 && key[0] >= ' ' && key != "p" && key != "t" && key != "b" && key != "n")
      WriteText(s, key);
    std::fflush(stdout);
  }
}
