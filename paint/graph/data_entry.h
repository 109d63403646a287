// The graph generator's keyboard entry on the 80 x 25 text screen: the count
// prompts, the item screen, the name and grid screens, and the title field
// that ends both. Every routine returns to the graphics page, cleared.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Clears the labels and values and asks how many items to chart; a count of
// 1-20 opens EnterItems, any other leaves ItemCount 0.
void AskItemCount(surface::Surface& s, PaintState& p);

// Clears the names, the grid and the title, asks the X count (0-8) and then
// the Y count (0-20), each until it is in range, and runs EnterGrid. An X
// count of 0 asks no Y count.
void AskGridCounts(surface::Surface& s, PaintState& p);

// The item screen: labels and values edited in place and read back from the
// screen, the extremes worked out again, then the title field.
void EnterItems(surface::Surface& s, PaintState& p);

// The X-name, Y-name and grid screens, read back from the screen, then the
// title field; a grid above 8 x 8 is refused with a message.
void EnterGrid(surface::Surface& s, PaintState& p);

}  // namespace paint
