// Saving and loading pictures (".EGA" files): the whole drawing area with the
// quick commands S and L, a rectangle the user picks with Q and I.
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Saves the transfer area under a typed name (1-8 letters and digits, kept in
// the case typed, ".EGA" appended), counting the rows on the status line.
// Asks for the corners (pen points) unless the area's right edge is 639.
// Pen mode Move meanwhile; the pen cursor is not saved. Leaves the transfer
// area at zeros. Quick command Q.
void SaveScreenFile(surface::Surface& s, PaintState& p);

// Lets the user choose a picture with the file chooser and draws it scaled
// into the transfer area, asking for the corners (pen positions, in the pen
// mode in force) unless its right edge is 639. A file the checker refuses is
// reported on the status line before anything is cleared. Leaves both flags
// clear and the transfer area at zeros. Quick command I.
void LoadScreenFile(surface::Surface& s, PaintState& p);

// Quick command S: saves the whole drawing area.
void SaveScreen(surface::Surface& s, PaintState& p);

// Quick command L: loads a picture into the whole drawing area.
void LoadScreen(surface::Surface& s, PaintState& p);

}  // namespace paint
