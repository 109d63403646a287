// The page swap around every full-screen text screen (help, shell, pattern editor).
#pragma once

#include "paint/core/core_state.h"

namespace paint {

// Exchanges the page pair and shows and draws on the new active page, with the
// status line cleared. Called twice around every full-screen text screen: the
// picture on the other page stays untouched.
void SwapPages(surface::Surface& s, CoreState& p);

}  // namespace paint
