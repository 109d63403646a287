#include "surface/sdl/window_geometry.h"

#include <algorithm>

#include "surface/surface.h"

namespace surface {

CanvasRect CanvasShape(bool square_pixels) { return {0, 0, kWidth, square_pixels ? kHeight : 480}; }

int StartScale(int requested, int screen_w, int screen_h, bool square_pixels) {
  if (requested > 0) return requested;
  const CanvasRect shape = CanvasShape(square_pixels);
  return std::max(1, std::min(screen_w / shape.w, screen_h / shape.h));
}

CanvasRect FitCanvas(int out_w, int out_h, bool square_pixels) {
  const CanvasRect shape = CanvasShape(square_pixels);
  if (out_w <= 0 || out_h <= 0) return {};
  CanvasRect r;
  // Compare out_w / out_h with shape.w / shape.h without rounding.
  if (static_cast<long>(out_w) * shape.h > static_cast<long>(out_h) * shape.w) {
    r.h = out_h;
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

}  // namespace surface
