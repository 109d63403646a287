#include "paint/fill/fill_command.h"

#include "media/screen_file.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/swap_pages.h"
#include "paint/fill/pattern_editor.h"
#include "paint/fill/slot_bar.h"
#include "surface/graphics.h"

namespace paint {

namespace {

const surface::KeyString kEscKey(1, surface::kEsc);

// The border, or kOmitted when none was found, so that the page bounds the fill.
int BorderOrOmitted(surface::Surface& s, const PenState& pen) {
  const int border = FindBorder(s, pen);
  return border < 0 ? surface::kOmitted : border;
}

// Runs `fill` from the pen point with the pen cursor removed, clipped to the
// drawing area. The slot bar is still on the status line while a fill runs, and
// a fill that could pass through it would leak into a region the user sealed
// off at the drawing area's top row.
template <typename Fill>
void FillFromPen(surface::Surface& s, const PaintState& p, Fill fill) {
  const media::ScreenRect& area = media::kDrawingArea;
  TogglePenCursor(s, p);
  surface::SetViewport(s, area.left, area.top, area.right, area.bottom);
  fill(p.pen.x + 2 - area.left, p.pen.y + 2 - area.top);
  surface::ResetViewport(s);
  TogglePenCursor(s, p);
}

void FillWithColour(surface::Surface& s, PaintState& p, const surface::Image& marker) {
  const SlotChoice choice = SlotBar(s, p.macro, p.patterns, SlotKind::Colours, marker);
  if (choice.key == kEscKey) return;
  const int border = BorderOrOmitted(s, p.pen);
  FillFromPen(s, p, [&](int x, int y) { surface::FloodFill(s, x, y, choice.slot, border); });
}

// Space on a tile opens the editor on it and then offers the bar again; Enter
// on a tile fills with it; slot 0 and Esc fill nothing.
void FillWithPattern(surface::Surface& s, PaintState& p, const surface::Image& marker) {
  for (;;) {
    const SlotChoice choice = SlotBar(s, p.macro, p.patterns, SlotKind::Tiles, marker);
    if (choice.key == kEscKey || choice.slot == 0) return;
    if (choice.key == " ") {
      SwapPages(s, p);
      PatternEditor(s, p, choice.slot);
      SwapPages(s, p);
      continue;
    }
    const int border = BorderOrOmitted(s, p.pen);
    const Tile& tile = p.patterns.tiles[static_cast<size_t>(choice.slot - 1)];
    FillFromPen(s, p, [&](int x, int y) { surface::TileFill(s, x, y, tile, border); });
    return;
  }
}

}  // namespace

int FindBorder(surface::Surface& s, const PenState& pen) {
  const int y = pen.y + 2;
  int x = pen.x + 3;
  const int start = surface::ReadPixel(s, x, y);
  int attr = start;
  while (attr == start && attr >= 0) attr = surface::ReadPixel(s, ++x, y);
  return attr;
}

void FillCommand(surface::Surface& s, PaintState& p) {
  const surface::Image marker = MakeSlotMarker(s);
  const std::string choice =
      MenuBar(s, p.images.menu_highlight, "  Colors    Patterns     eXit    ", "CPX", p.pen.colour, p.macro);
  // An empty choice (a macro ended in the menu) goes to the colours, as C does.
  if (choice == "P") {
    FillWithPattern(s, p, marker);
  } else if (choice != "X") {
    FillWithColour(s, p, marker);
  }
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
}

}  // namespace paint
