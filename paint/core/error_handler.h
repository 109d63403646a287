// The one error handler of the paint program: every failing file, printer or
// image operation reports its number here, and the operation then goes on.
#pragma once

#include "paint/core/core_state.h"

namespace paint {

// Handles one error number: file and index errors set ErrorFlag::File; printer
// errors ask the user and set PrinterEsc or PrinterOther; anything else is shown
// and ends the program with status 1, without writing the pattern file.
void HandleError(surface::Surface& s, CoreState& p, int code);

// Makes HandleError receive the surface's errors from now on.
void InstallErrorHandler(surface::Surface& s, CoreState& p);

}  // namespace paint
