// The fixed-width field editor every typed answer of the paint program goes through.
#pragma once

#include <string>

#include "paint/core/core_state.h"

namespace paint {

// Edits the field of columns first-last on the current text row and returns,
// in text, exactly what its cells show when Enter or Esc ends it. block_cursor
// non-zero shows the block cursor (graphics screen).
void FieldInput(surface::Surface& s, CoreState& p, int first, int last, std::string& text, int block_cursor);

}  // namespace paint
