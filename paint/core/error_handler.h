// The one error handler of the paint program: every failing file, printer or
// image operation reports its number here, and the operation then goes on.
#pragma once

#include <string>

#include "paint/core/core_state.h"

namespace paint {

// Handles one error number: file and index errors set ErrorFlag::File; printer
// errors ask the user and set PrinterEsc or PrinterOther; anything else is shown
// and ends the program with status 1, without writing the pattern file.
void HandleError(surface::Surface& s, CoreState& p, int code);

// The status-line text for a disk error: what it is, in a few words (the
// system's errno, when known, tells a read-only disk from a denied
// permission), then its number. At most 78 characters.
std::string DiskErrorMessage(int code, int os_error);

// Ends the effect of a failure HandleError reported, once the command that met
// it has given that operation up: left set, the flag would be taken by the
// next operation for its own failure (the file chooser would report that no
// files are available).
inline void ClearErrorFlag(CoreState& p) { p.error_flag = ErrorFlag::None; }

// Makes HandleError receive the surface's errors from now on.
void InstallErrorHandler(surface::Surface& s, CoreState& p);

}  // namespace paint
