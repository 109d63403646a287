#include "paint/tools/lines_and_boxes.h"

#include <string>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/point_picker.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

void DrawPickedLine(surface::Surface& s, PaintState& p) {
  if (PickPointWithPrompt(s, p, "Hit [SPACEBAR] to set line start point or [ESC] to exit.") == PickResult::Cancelled)
    return;
  // The next pick moves this same pen, so the start is kept here. Pen (100, 60) gives the point
  // (102, 62).
  const int x1 = p.pen.x + 2;
  const int y1 = p.pen.y + 2;
  if (PickPointWithPrompt(s, p, "Hit [SPACEBAR] to set line end point or [ESC] to exit.") == PickResult::Cancelled)
    return;
  TogglePenCursor(s, p);
  surface::DrawLine(s, x1, y1, p.pen.x + 2, p.pen.y + 2, p.pen.colour);
  TogglePenCursor(s, p);
}

void DrawPickedBox(surface::Surface& s, PaintState& p) {
  // This prompt has never had a full stop after "exit".
  if (PickPointWithPrompt(s, p, "Hit [SPACEBAR] to set upper left corner or [ESC] to exit") == PickResult::Cancelled)
    return;
  const int x1 = p.pen.x + 2;
  const int y1 = p.pen.y + 2;
  // The first corner is marked, so the user sees it once the pen moves on.
  TogglePenCursor(s, p);
  surface::SetPixel(s, x1, y1, p.pen.colour);
  TogglePenCursor(s, p);
  if (PickPointWithPrompt(s, p, "Hit [SPACEBAR] to set lower right corner or [ESC] to exit.") ==
      PickResult::Cancelled) {
    return;
  }
  const int x2 = p.pen.x + 2;
  const int y2 = p.pen.y + 2;
  TogglePenCursor(s, p);
  // Marked before the question, so both corners show while the user answers.
  surface::SetPixel(s, x2, y2, p.pen.colour);
  PrintAt(s, 1, 1, Padded("Do you want the box filled?  [ Y / N ]", 78), true);
  // A playing macro can answer through KeyReader. Without a yes, only the outline is drawn.
  if (IsYes(KeyReader(s, p.macro))) surface::FillBox(s, x1, y1, x2, y2, p.pen.colour);
  surface::DrawBox(s, x1, y1, x2, y2, p.pen.colour);
  TogglePenCursor(s, p);
}

}  // namespace

void LineTool(surface::Surface& s, PaintState& p) {
  RunInMoveMode(s, p, [&] { DrawPickedLine(s, p); });
}

void BoxTool(surface::Surface& s, PaintState& p) {
  RunInMoveMode(s, p, [&] { DrawPickedBox(s, p); });
}

}  // namespace paint
