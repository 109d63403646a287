#include "paint/fill/pattern_editor.h"

#include <algorithm>

#include "paint/core/screen_text.h"
#include "paint/fill/slot_bar.h"

namespace paint {

namespace {

constexpr int kGridLeft = 220;
constexpr int kCell = 25;
constexpr int kGridAttribute = 7;
// The frame of the cell under the cursor: the grid's 7 XOR the cursor's 3.
constexpr int kCursorFrame = 4;

int CellX(int column) { return kGridLeft + kCell * column; }
int CellY(int row) { return kCell * row; }

// The point inside a cell whose attribute is the cell's colour.
int InsideX(int column) { return CellX(column) + 10; }
int InsideY(int row) { return CellY(row) + 10; }

// One copy of the tile at the top-left corner, each of its pixels then
// enlarged into its cell of the grid.
void DrawTileAndGrid(surface::Surface& s, const Tile& tile) {
  surface::DrawLine(s, 0, 8, 8, 8, kGridAttribute);
  surface::DrawLine(s, 8, 0, 8, 8, kGridAttribute);
  surface::TileFill(s, 1, 1, tile, kGridAttribute);
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      surface::DrawBox(s, CellX(column), CellY(row), CellX(column) + kCell, CellY(row) + kCell, kGridAttribute);
    }
  }
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      surface::FloodFill(s, InsideX(column), InsideY(row), surface::ReadPixel(s, column, row), kGridAttribute);
    }
  }
}

// The next of the sixteen colours in the cell under the cursor. Its frame
// shows attribute 4 there, so a cell of colour 4 is its own border: it is
// refilled inside a frame of 0 that is then given its 4 back.
void NextCellColour(surface::Surface& s, int column, int row) {
  const int x = CellX(column), y = CellY(row);
  const int next = (surface::ReadPixel(s, InsideX(column), InsideY(row)) + 1) % 16;
  if (next == kCursorFrame + 1) {
    surface::DrawBox(s, x, y, x + kCell, y + kCell, 0);
    surface::FloodFill(s, InsideX(column), InsideY(row), next, 0);
    surface::DrawBox(s, x, y, x + kCell, y + kCell, kCursorFrame);
  } else {
    surface::FloodFill(s, InsideX(column), InsideY(row), next, kCursorFrame);
  }
}

// The tile the grid shows: per row the bytes of planes 1, 2, 4, 8, bit 7 the
// leftmost cell.
Tile TileOfGrid(surface::Surface& s) {
  Tile tile{};
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const int attr = surface::ReadPixel(s, InsideX(column), InsideY(row));
      for (int plane = 0; plane < 4; ++plane) {
        if ((attr >> plane) & 1) tile[static_cast<size_t>(row * 4 + plane)] |= static_cast<uint8_t>(0x80 >> column);
      }
    }
  }
  return tile;
}

}  // namespace

void PatternEditor(surface::Surface& s, PaintState& p, int number) {
  if (number < 1 || number > kTileCount) return;
  Tile& tile = p.patterns.tiles[static_cast<size_t>(number - 1)];
  surface::SetColors(s, 7, 0);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  PrintAt(s, 34, 17, "Use cursor keys to choose the pixel to change.");
  PrintAt(s, 36, 27, "[SPACEBAR] changes color.");
  PrintAt(s, 38, 19, "Strike [ESCAPE] to return to pattern menu.");
  DrawTileAndGrid(s, tile);

  int column = 0, row = 0;
  const auto toggle = [&] {
    surface::PutImage(s, CellX(column), CellY(row), p.images.cell_frame, surface::PutAction::Xor);
  };
  toggle();
  for (;;) {
    // The grid's top row lies under the status line, which a "?" pause blanks.
    const surface::KeyString key = KeyKeepingStatusLine(s, p.macro);
    if (key == surface::KeyString(1, surface::kEsc)) break;
    if (key == " ") {
      NextCellColour(s, column, row);
      continue;
    }
    int dc = 0, dr = 0;
    if (key == surface::ExtendedKey(surface::scan::kLeft)) dc = -1;
    if (key == surface::ExtendedKey(surface::scan::kRight)) dc = 1;
    if (key == surface::ExtendedKey(surface::scan::kUp)) dr = -1;
    if (key == surface::ExtendedKey(surface::scan::kDown)) dr = 1;
    if (dc == 0 && dr == 0) continue;
    toggle();
    column = std::clamp(column + dc, 0, 7);
    row = std::clamp(row + dr, 0, 7);
    toggle();
  }
  tile = TileOfGrid(s);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, p.pen.colour, p.background);
}

}  // namespace paint
