// The paint program's recovery of unsaved work: the question at start about a
// picture that a run cut off left behind, and the copies this run keeps.
#pragma once

#include <optional>

#include "paint/paint_state.h"
#include "surface/recovery_file.h"

namespace paint {

// Before anything else: for each picture copy left in the state folder for
// this folder by a run that is gone, asks on the text screen whether to
// recover it (Y, y or F3; straight from the keyboard, never from a macro).
// The first taken is returned; each declined one is removed; one whose
// picture or tiles are damaged is put aside with a line on standard error.
std::optional<surface::RecoveredWork> AskToRecoverPicture(surface::Surface& s);

// Keeps a copy of the drawing area and the tiles in the state folder while
// they are unsaved (from the command loop's key reads).
void KeepPaintWork(surface::Surface& s, PaintState& p);

// After start-up: draws the recovered picture on the page, puts its tiles
// back, and makes the copy this run's own. The work stays unsaved.
void RestoreRecoveredPicture(surface::Surface& s, PaintState& p, const surface::RecoveredWork& work);

}  // namespace paint
