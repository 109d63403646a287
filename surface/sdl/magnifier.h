// The window's magnifier: the canvas around the point the user works at,
// each canvas pixel a block of whole output pixels, with a grid between
// them when asked, in a panel beside the whole canvas. A view only: it
// changes nothing the surface holds.
#pragma once

#include <cstdint>
#include <vector>

#include "surface/sdl/window_geometry.h"
#include "surface/sdl/window_picture.h"

namespace surface {

// The zooms the magnifier steps through.
inline constexpr int kMagnifierZooms[] = {2, 3, 4, 6, 8, 12, 16};

struct Magnifier {
  bool on = false;
  int zoom = 4;
  bool grid = true;  // drawn from a zoom of 4 on, where it leaves most of each block
  CanvasRect panel;  // in the window's picture
  int block_w = 0, block_h = 0;
  int origin_x = 0, origin_y = 0;  // the canvas pixel at the panel's top left
};

// The next zoom in (`step` > 0) or out (< 0) of kMagnifierZooms, kept within it.
int NextMagnifierZoom(int zoom, int step);

// Where the whole canvas may lie in a picture of w x h: all of it when the
// magnifier is off, else the half of it on the left (a window wider than the
// canvas shape) or on top; the panel takes the other half.
CanvasRect CanvasRoom(const Magnifier& m, int w, int h, bool square_pixels);
// Sets the panel for a picture of w x h and the blocks for the zoom; the
// blocks are as much taller than wide as a canvas pixel shows.
void PlaceMagnifierPanel(Magnifier& m, int w, int h, bool square_pixels);
// Puts the canvas point (x, y) in the middle of the panel, or as near as the
// canvas's edges allow. True when the view moved.
bool CentreMagnifier(Magnifier& m, int x, int y);

// Draws the panel from `canvas` (kWidth x kHeight, 0x00RRGGBB) into the
// picture; returns the rectangle drawn (empty when the panel is).
CanvasRect DrawMagnifier(const Magnifier& m, const uint32_t* canvas, WindowPicture& p);

// The canvas pixel shown at picture pixel (px, py) in the panel; false when
// it is outside the panel or shows no canvas pixel. With `nearest`, a point
// outside gives the nearest pixel the panel shows, and only an empty panel
// gives false.
bool MagnifiedPixel(const Magnifier& m, int px, int py, bool nearest, int& x, int& y);

}  // namespace surface
