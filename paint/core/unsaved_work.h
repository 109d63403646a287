// Whether the paint program holds work a sudden end would lose.
#pragma once

#include <cstdint>

#include "paint/core/core_state.h"

namespace paint {

// The picture now on the page (with the pen cursor shown) is the one on disk:
// called at start-up and after the whole picture is saved or loaded.
void NotePictureKept(const surface::Surface& s, CoreState& p);
// The tiles now held are the ones on disk.
void NoteTilesKept(CoreState& p);
// True when the picture differs from the one kept, or the tiles were edited.
// A pen cursor that happens to be off counts as a change: asking once too
// often is harmless, not asking would lose work.
bool HoldsUnsavedWork(const surface::Surface& s, const CoreState& p);
// A fingerprint of the picture (without the pen cursor) and the tiles: it
// changes when the work does, and not when the pen only moves.
uint64_t WorkFingerprint(const surface::Surface& s, const CoreState& p);
// Lets the window ask before a close throws unsaved work away.
void OfferUnsavedWork(surface::Surface& s, const CoreState& p);

}  // namespace paint
