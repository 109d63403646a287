// The window's picture: the 640 x 350 canvas scaled sharply into a
// letterboxed rectangle, kept in memory and redrawn region by region so that
// a change of one cell costs the pixels of one cell.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/sdl/window_geometry.h"

namespace surface {

struct WindowPicture {
  int w = 0, h = 0;
  CanvasRect canvas;                   // where the canvas lies in the picture
  std::vector<AxisTap> columns, rows;  // one per column and row of that rectangle
  std::vector<uint32_t> pixels;        // w * h, 0x00RRGGBB, row by row

  // Two canvas rows scaled across, kept while the output rows that use them are drawn.
  struct ScaledRow {
    int row = -1;
    std::vector<uint32_t> pixels;
  };
  ScaledRow scaled[2];
};

// Sizes the picture for an output of w x h, black everywhere (the bars),
// with the canvas fitted into `room` (empty: the whole output).
void SetPictureSize(WindowPicture& p, int w, int h, bool square_pixels, CanvasRect room = {});

// Blackens the picture outside the canvas's rectangle (the bars, and the
// magnifier's panel before it is drawn); the canvas itself is left as it is.
void ClearOutsideCanvas(WindowPicture& p);

// The canvas pixel shown at picture pixel (px, py): the one that covers the
// most of it. False outside the canvas's rectangle; with `nearest` a point
// outside gives the nearest canvas pixel instead (false only without a canvas).
bool CanvasPixelAt(const WindowPicture& p, int px, int py, bool nearest, int& x, int& y);

// Redraws the part of the picture that shows canvas columns left..right and
// rows top..bottom (inclusive) of `canvas` (kWidth x kHeight, 0x00RRGGBB).
// Returns the rectangle of the picture it redrew (empty when none).
CanvasRect DrawCanvasRegion(WindowPicture& p, const uint32_t* canvas, int left, int top, int right, int bottom);

}  // namespace surface
