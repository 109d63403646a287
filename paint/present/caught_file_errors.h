// Reading files whose failure is a message of the command, not the end of the program.
#pragma once

#include <functional>

#include "surface/surface.h"

namespace paint {

// Runs `read` with the file layer's failures caught here instead of by the
// error handler, which ends the program for most numbers (a file it may not
// read, one too large to hold). The failing operation has no effect, as
// always. True when nothing failed.
bool ReadCatchingFileErrors(surface::Surface& s, const std::function<void()>& read);

}  // namespace paint
