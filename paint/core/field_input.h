// The fixed-width field editor every typed answer of the paint program goes
// through, and the key rules of a field that the entry screens share.
#pragma once

#include <optional>
#include <string>

#include "paint/core/core_state.h"

namespace paint {

// A field being edited: its text, as wide as the field, and the cursor's
// place in it (0 is the first column).
struct FieldValue {
  std::string text;
  int cursor = 0;
};

// What one key did to a field.
enum class FieldKeyEffect {
  Ignored,  // nothing changed
  Moved,    // Left or Right moved the cursor
  Typed,    // the character went under the cursor, which moved on (not past the last column)
  Erased,   // Backspace: the cursor moved back and blanked the character there
  Blanked,  // Del: the whole field blank, the cursor at its start
  Ended,    // Esc or Enter
};

// Which characters a field takes. The graph's entry screens leave control
// characters out, so that no typed text can break a data file's lines.
enum class FieldCharacters { Any, Printable };

// Applies one key to the field; a field of no width takes none but Esc and
// Enter. Keys that are neither Esc, Enter, Backspace, Del, Left, Right nor a
// character it takes (other extended keys, the empty key of a macro that
// ended) are Ignored.
FieldKeyEffect ApplyFieldKey(FieldValue& field, const surface::KeyString& key, FieldCharacters takes);

// Writes what ApplyFieldKey changed into the field shown from (row, first),
// in the current colours: the typed character, the erased cell or the whole
// blank field. `before` is the field as it was before the key.
void ShowFieldKey(surface::Surface& s, int row, int first, const FieldValue& before, const FieldValue& after,
                  FieldKeyEffect effect);

// Edits the field of columns first-last on the current text row and returns,
// in text, exactly what its cells show when Enter or Esc ends it. block_cursor
// non-zero shows the block cursor (graphics screen). With `click` given, a
// click on the drawing area (pressed and let go there) ends the field too and
// is kept in *click; the text is then what the cells show, as for Enter.
void FieldInput(surface::Surface& s, CoreState& p, int first, int last, std::string& text, int block_cursor,
                std::optional<surface::MouseEvent>* click = nullptr);

}  // namespace paint
