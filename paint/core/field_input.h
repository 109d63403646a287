// The fixed-width field editor every typed answer of the paint program goes through.
#pragma once

#include <optional>
#include <string>

#include "paint/core/core_state.h"

namespace paint {

// Edits the field of columns first-last on the current text row and returns,
// in text, exactly what its cells show when Enter or Esc ends it. block_cursor
// non-zero shows the block cursor (graphics screen). With `click` given, a
// click on the drawing area (pressed and let go there) ends the field too and
// is kept in *click; the text is then what the cells show, as for Enter.
void FieldInput(surface::Surface& s, CoreState& p, int first, int last, std::string& text, int block_cursor,
                std::optional<surface::MouseEvent>* click = nullptr);

}  // namespace paint
