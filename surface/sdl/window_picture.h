// The window's picture: the 640 x 350 canvas scaled sharply into a
// letterboxed rectangle, kept in memory and redrawn region by region so that
// a change of one cell costs the pixels of one cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "surface/sdl/window_geometry.h"

namespace surface {

// Canvas rows scaled across the canvas's whole width, kept by their content:
// a row that only moved (a scrolled text) or repeats (blank scan lines) is
// scaled once. And what each output row shows, so that one made of the same
// two canvas rows as before is not drawn again.
struct ScaledRows {
  int slots = 0;                  // slots filled so far, of kScaledRowSlots
  int next = 0;                   // the slot to try first when all are filled
  std::vector<uint32_t> source;   // per slot, the kWidth canvas pixels it was scaled from
  std::vector<uint32_t> scaled;   // per slot, one output row of the canvas's width
  std::vector<uint64_t> hash;     // per slot, of its source
  std::vector<uint64_t> serial;   // per slot, a number its content alone ever has
  std::vector<int> users;         // per slot, the canvas rows showing it
  std::vector<uint64_t> held_in;  // per slot, the draw it was held in (shown before it)
  std::vector<int> of_row;        // per canvas row, its slot as last drawn, -1 none
  std::vector<int> index;         // hash -> slot, open addressing, -1 empty
  int indexed = 0;                // entries in `index`, stale ones included
  uint64_t draws = 0, serials = 0;
  // Per output row of the canvas's rectangle, the serials of the two canvas
  // rows it was drawn from; zeros when it may show anything.
  std::vector<std::pair<uint64_t, uint64_t>> drawn;
};

struct WindowPicture {
  int w = 0, h = 0;
  CanvasRect canvas;                   // where the canvas lies in the picture
  std::vector<AxisTap> columns, rows;  // one per column and row of that rectangle
  std::vector<uint32_t> pixels;        // w * h, 0x00RRGGBB, row by row, unless drawn elsewhere
  // Memory of another's (the window's own surface) the picture is drawn into
  // instead of `pixels`, `pitch` pixels from one row to the next; null: pixels.
  uint32_t* external = nullptr;
  size_t pitch = 0;

  // Two canvas rows scaled across, kept while the output rows that use them are drawn.
  struct ScaledRow {
    int row = -1;
    std::vector<uint32_t> pixels;
  };
  ScaledRow scaled[2];
  ScaledRows kept;
};

// Sizes the picture for an output of w x h, with the canvas fitted into
// `room` (empty: the whole output): its own pixels black everywhere (the
// bars), or, drawn elsewhere, what those hold taken as unknown.
void SetPictureSize(WindowPicture& p, int w, int h, bool square_pixels, CanvasRect room = {});

// Draws the picture into `pixels` (`pitch` pixels from one row to the next,
// as large as the picture is sized, kept alive by the caller until it is
// pointed elsewhere) instead of its own, which it lets go: what they hold is
// taken as unknown, so the next draws redraw everything they reach. Null:
// back to pixels of its own, black.
void DrawPictureInto(WindowPicture& p, uint32_t* pixels, size_t pitch);

// The picture's pixels no longer show what was drawn (someone else drew in
// them): the next draws redraw every output row they reach.
void ForgetDrawnRows(WindowPicture& p);

// Row `y` of the picture's pixels, wherever they are.
inline uint32_t* PictureRow(WindowPicture& p, int y) {
  return p.external ? p.external + static_cast<size_t>(y) * p.pitch : p.pixels.data() + static_cast<size_t>(y) * p.w;
}
inline const uint32_t* PictureRow(const WindowPicture& p, int y) {
  return p.external ? p.external + static_cast<size_t>(y) * p.pitch : p.pixels.data() + static_cast<size_t>(y) * p.w;
}

// Blackens the picture outside the canvas's rectangle (the bars, and the
// magnifier's panel before it is drawn); the canvas itself is left as it is.
void ClearOutsideCanvas(WindowPicture& p);

// The canvas pixel shown at picture pixel (px, py): the one that covers the
// most of it. False outside the canvas's rectangle; with `nearest` a point
// outside gives the nearest canvas pixel instead (false only without a canvas).
bool CanvasPixelAt(const WindowPicture& p, int px, int py, bool nearest, int& x, int& y);

// Redraws the part of the picture that shows canvas columns left..right and
// rows top..bottom (inclusive) of `canvas` (kWidth x kHeight, 0x00RRGGBB),
// which must hold, outside that region, what it held at the draws before.
// Output rows that show the same as they did are left alone. Returns the
// rectangle of the picture it redrew (empty when none).
CanvasRect DrawCanvasRegion(WindowPicture& p, const uint32_t* canvas, int left, int top, int right, int bottom);

}  // namespace surface
