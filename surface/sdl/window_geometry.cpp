/*
 * Works out the window's starting size, where the canvas lies in it, and how each output pixel is
 * made from canvas pixels. StartWindowSize falls back on FitCanvas, and both take their aspect
 * from CanvasShape. All of it is integer arithmetic without shared state, so equal input gives
 * equal results.
 */
#include "surface/sdl/window_geometry.h"

#include <algorithm>

#include "surface/surface.h"

namespace surface {

CanvasRect CanvasShape(bool square_pixels) { return {0, 0, kWidth, square_pixels ? kHeight : 480}; }

StartSize StartWindowSize(int requested, int avail_w, int avail_h, bool square_pixels) {
  const CanvasRect shape = CanvasShape(square_pixels);
  StartSize size;
  if (requested > 0) {
    const long w = static_cast<long>(shape.w) * requested, h = static_cast<long>(shape.h) * requested;
    if (w <= avail_w && h <= avail_h) {
      size.w = static_cast<int>(w);
      size.h = static_cast<int>(h);
      return size;
    }
    size.clamped = true;
  }
  const CanvasRect fit = FitCanvas(avail_w, avail_h, square_pixels);
  // An area smaller than the shape still gets the full shape: 600 x 400 fits only 533 x 400, so
  // the window starts at 640 x 480.
  if (fit.w < shape.w || fit.h < shape.h) {
    size.w = shape.w;
    size.h = shape.h;
  } else {
    size.w = fit.w;
    size.h = fit.h;
  }
  return size;
}

CanvasRect FitCanvas(int out_w, int out_h, bool square_pixels) {
  const CanvasRect shape = CanvasShape(square_pixels);
  if (out_w <= 0 || out_h <= 0) return {};
  CanvasRect r;
  // Compare out_w / out_h with shape.w / shape.h without rounding.
  if (static_cast<long>(out_w) * shape.h > static_cast<long>(out_h) * shape.w) {
    r.h = out_h;
    // Adding half the divisor rounds to nearest: 740 high at 4:3 gives (473600 + 240) / 480 = 987
    // wide.
    r.w = static_cast<int>((static_cast<long>(out_h) * shape.w + shape.h / 2) / shape.h);
  } else {
    r.w = out_w;
    r.h = static_cast<int>((static_cast<long>(out_w) * shape.h + shape.w / 2) / shape.w);
  }
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

std::vector<AxisTap> SharpAxisTaps(int source, int out) {
  std::vector<AxisTap> taps;
  if (source <= 0 || out <= 0) return taps;
  taps.resize(static_cast<size_t>(out));
  // The whole multiple at or above the output (1 below the canvas size).
  const long n = std::max<long>(1, (static_cast<long>(out) + source - 1) / source);
  const long big = n * source;
  for (long o = 0; o < out; ++o) {
    AxisTap& tap = taps[static_cast<size_t>(o)];
    if (out % source == 0) {
      tap.first = tap.second = static_cast<int>(o / n);
      continue;
    }
    // The output pixel's centre on the enlarged axis, in units of 1/(2 out):
    // (o + 1/2) big / out - 1/2, kept exact in integers.
    const long at = std::max<long>(0, (2 * o + 1) * big - out);
    // For 350 to 480, n is 2 and big 700. Output pixel 1 has at = 3 * 700 - 480 = 1620, so i0 = 1
    // and i1 = 2, which are canvas pixels 0 and 1, with weight 176.
    const long i0 = std::min(at / (2 * out), big - 1);
    const long i1 = std::min(i0 + 1, big - 1);
    const int weight = static_cast<int>(((at % (2 * out)) * 256 + out) / (2 * out));
    tap.first = static_cast<int>(i0 / n);
    tap.second = static_cast<int>(i1 / n);
    tap.weight = tap.first == tap.second ? 0 : weight;
    // Rounding can reach 256, which means all of the second pixel. It must move into first before
    // the next step overwrites second.
    if (tap.weight == 256) tap.first = tap.second;
    if (tap.weight == 0 || tap.weight == 256) {
      tap.second = tap.first;
      tap.weight = 0;
    }
  }
  return taps;
}

}  // namespace surface
