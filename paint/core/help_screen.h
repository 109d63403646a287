// The help screen of quick command H, drawn on the scratch page.
#pragma once

#include "paint/core/core_state.h"

namespace paint {

// Shows the pen keys and quick commands until a key is struck; the picture
// is left exactly as it was.
void HelpScreen(surface::Surface& s, CoreState& p);

}  // namespace paint
