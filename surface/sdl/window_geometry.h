// The shape and size of the window that shows the 640 x 350 canvas, and how
// the canvas is scaled into it.
#pragma once

#include <vector>

namespace surface {

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The canvas shape in display units: 640 x 480 at 4:3 (each pixel 48/35 as
// tall as wide, as on the monitors these programs were drawn for), or
// 640 x 350 with square pixels.
CanvasRect CanvasShape(bool square_pixels);

struct StartSize {
  int w = 0, h = 0;
  bool clamped = false;  // the scale asked for did not fit
};

// The window's starting inside size on a screen area of avail_w x avail_h
// (the usable screen less the window's decorations): `requested` times the
// shape when given and it fits, else the largest size of the shape's aspect
// that fits, at any size between whole multiples. Never smaller than the
// shape itself, the smallest the window may be.
StartSize StartWindowSize(int requested, int avail_w, int avail_h, bool square_pixels);

// The largest rectangle of the canvas shape inside an output of out_w x out_h,
// centred, so the rest shows as bars.
CanvasRect FitCanvas(int out_w, int out_h, bool square_pixels);

// How one output pixel along an axis is made from the canvas: canvas pixel
// `first`, with `weight`/256 of its neighbour `second` mixed in (second ==
// first and weight 0 where nothing is mixed).
struct AxisTap {
  int first = 0;
  int second = 0;
  int weight = 0;
};

// The taps of `out` output pixels showing `source` canvas pixels. A whole
// multiple copies each canvas pixel `out / source` times. Between whole
// multiples the canvas is taken to the next whole multiple above by copying
// and brought down to `out` smoothly: every canvas pixel then covers the same
// width and only the single output pixel on an edge between two mixes them,
// where copying alone would make some pixels one output pixel wider than others.
std::vector<AxisTap> SharpAxisTaps(int source, int out);

}  // namespace surface
