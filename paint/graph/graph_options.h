// The options menus of the two chart menus: reorder the data, edit it all
// again, choose patterns or colours, and switch the plot frame on or off.
// The three settings live in characters 30-32 of the settings record, so they
// outlive the run.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// One choice of reverse, edit all, fill, border or no border; afterwards
// ErrorFlag is None.
void ItemOptionsMenu(surface::Surface& s, PaintState& p);
// The same for the grid, with switch axes besides.
void GridOptionsMenu(surface::Surface& s, PaintState& p);

// The item list in reverse order; Largest and Smallest stay.
void ReverseItems(GraphData& g);
// Reverses the X values (the grid's rows) with their names, or the Y values
// (its columns).
void ReverseXAxis(GraphData& g);
void ReverseYAxis(GraphData& g);
// Asks which axis to reverse: X axis, Y axis, both, or eXit (also Esc) for none.
void GridReverseMenu(surface::Surface& s, PaintState& p);
// Exchanges the axes: the counts, the name lists and the grid transposed.
void SwitchAxes(GraphData& g);

// Patterns or colours for the one-axis charts (character 31) and the two-axis
// charts (character 32).
void ItemFillMenu(surface::Surface& s, PaintState& p);
void GridFillMenu(surface::Surface& s, PaintState& p);

}  // namespace paint
