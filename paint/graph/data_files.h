// The graph generator's data files in the quoted-list form: item lists
// (".2AX": the title, then a label and a value per line) and grids (".3AX":
// the title, the counts, the X names, the Y names, then one value per line).
#pragma once

#include "paint/paint_state.h"

namespace paint {

// Lets the user choose an item file (Items) or a grid file (Grid) and reads
// it; false when the choice gave no file of the extension. ErrorFlag is None
// afterwards.
bool LoadDataFile(surface::Surface& s, PaintState& p, GraphKind kind);

// Reads the file named by DataFileName. What a damaged file lacks reads as
// empty texts and zeros, what it holds beyond the limits (20 items, a 20 x 20
// grid, the text lengths) is passed over, and non-numbers read as 0.
void ReadItemFile(surface::Surface& s, PaintState& p);
void ReadGridFile(surface::Surface& s, PaintState& p);

// Ask a name of letters and digits on the status line and write the data to
// it through a safe save; an empty name saves nothing.
void SaveItemFile(surface::Surface& s, PaintState& p);
void SaveGridFile(surface::Surface& s, PaintState& p);

}  // namespace paint
