// Measures how long a typed key takes to reach the screen of any X window:
// sends the key with the XTest extension, as a keyboard would, and reads a
// rectangle of the window until its pixels change. It types "x" and BackSpace
// in turn, so in a program that echoes them (the editor, a terminal running
// cat) the watched place changes back and forth. Watch a part of the cell the
// cursor does not blink in. Run by hand on a display (or under Xvfb).
//
//   sdl_key_latency WINDOW X Y W H [ROUNDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Area {
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

// The area's pixels; empty when the window cannot be read.
std::vector<unsigned long> ReadArea(Display* display, const Area& a) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, a.window, a.x, a.y, static_cast<unsigned>(a.w), static_cast<unsigned>(a.h),
                            AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<size_t>(a.w) * a.h);
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

void PressKey(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Milliseconds from the key to the first read that differs from `before`;
// negative when nothing changed within two seconds.
double TimeOneKey(Display* display, const Area& area, KeySym sym) {
  const std::vector<unsigned long> before = ReadArea(display, area);
  const Clock::time_point sent = Clock::now();
  PressKey(display, sym);
  while (Clock::now() - sent < std::chrono::seconds(2)) {
    if (ReadArea(display, area) != before) {
      return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    }
    // Leave the server room to draw what the program sends it.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return -1;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[i];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: sdl_key_latency WINDOW X Y W H [ROUNDS]\n");
    return 2;
  }
  Area area;
  area.window = std::strtoul(argv[1], nullptr, 0);
  area.x = std::atoi(argv[2]);
  area.y = std::atoi(argv[3]);
  area.w = std::atoi(argv[4]);
  area.h = std::atoi(argv[5]);
  const int rounds = argc > 6 ? std::atoi(argv[6]) : 40;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "sdl_key_latency: cannot open the display\n");
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "sdl_key_latency: the display has no XTest extension\n");
    return 1;
  }
  // Keys at irregular moments, so none lines up with a blink or a frame.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause_ms(40, 140);
  std::vector<double> times;
  int lost = 0;
  for (int i = 0; i < rounds; ++i) {
    const double ms = TimeOneKey(display, area, i % 2 == 0 ? XK_x : XK_BackSpace);
    if (ms < 0) {
      ++lost;
    } else {
      times.push_back(ms);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
  }
  XCloseDisplay(display);
  if (times.empty()) {
    std::fprintf(stderr, "sdl_key_latency: the watched area never changed\n");
    return 1;
  }
  std::printf("%zu keys: median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms", times.size(),
              Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 1.0));
  if (lost > 0) std::printf(" (%d never showed)", lost);
  std::printf("\n");
  return 0;
}
