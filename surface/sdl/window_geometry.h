// The shape and size of the window that shows the 640 x 350 canvas.
#pragma once

namespace surface {

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The canvas shape in display units: 640 x 480 at 4:3 (each pixel 48/35 as
// tall as wide, as on the monitors these programs were drawn for), or
// 640 x 350 with square pixels.
CanvasRect CanvasShape(bool square_pixels);

// The starting scale: `requested` when given, else the largest whole multiple
// of the shape that fits the usable screen (at least 1).
int StartScale(int requested, int screen_w, int screen_h, bool square_pixels);

// The largest rectangle of the canvas shape inside an output of out_w x out_h,
// centred, so the rest shows as bars.
CanvasRect FitCanvas(int out_w, int out_h, bool square_pixels);

}  // namespace surface
