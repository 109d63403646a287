// The graph generator's menus: the entry menu (quick key G and the main
// menu's Graph), the data-source menus and the chart menus.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// The graph generator as a whole: one axis or two, until eXit. The pen cursor
// is off the page meanwhile and back at the pen when it ends.
void GraphEntryMenu(surface::Surface& s, PaintState& p);

// Reset the data, then keyboard entry or a data file, then the chart menu
// (draw a chart, save the data or open the options, until eXit), shown only
// when the entry gave data or a file was read. ErrorFlag is None afterwards.
void ItemSourceMenu(surface::Surface& s, PaintState& p);
void GridSourceMenu(surface::Surface& s, PaintState& p);

}  // namespace paint
