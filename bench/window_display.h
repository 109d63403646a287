// A display for the window figures: the one named in DISPLAY, or else a
// virtual X server started for this run and stopped when it ends.
#pragma once

namespace bench {

// True when a window can be opened; the first call starts Xvfb if needed.
bool EnsureWindowDisplay();

}  // namespace bench
