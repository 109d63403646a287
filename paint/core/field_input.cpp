#include "paint/core/field_input.h"

#include <algorithm>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

void ToggleBlockCursor(surface::Surface& s, const CoreState& p, int row, int col) {
  surface::PutImage(s, 8 * (col - 1), 8 * (row - 1), p.images.field_cursor, surface::PutAction::Xor);
}

}  // namespace

void FieldInput(surface::Surface& s, CoreState& p, int first, int last, std::string& text, int block_cursor,
                std::optional<surface::MouseEvent>* click) {
  using surface::ExtendedKey;
  namespace scan = surface::scan;
  const int row = surface::CursorRow(s);
  int col = first;
  PrintAt(s, row, first, text);
  bool pressed = false;  // the left button went down on the drawing area
  for (;;) {
    if (block_cursor) ToggleBlockCursor(s, p, row, col);
    surface::MoveCursor(s, row, col, 1);
    const int64_t pauses = p.macro.pauses;
    surface::Input in;
    if (click) {
      in = InputReader(s, p.macro);
    } else {
      in.key = KeyReader(s, p.macro);
    }
    const surface::KeyString& key = in.key;
    // A pause cleared the status line and a block cursor on it: XOR would bring it back.
    const bool cursor_wiped = row == 1 && p.macro.pauses != pauses;
    if (block_cursor && !cursor_wiped) ToggleBlockCursor(s, p, row, col);
    if (in.mouse) {
      using Kind = surface::MouseEvent::Kind;
      if (in.event.kind == Kind::Press) pressed = InDrawingArea(in.event.y);
      if (in.event.kind == Kind::Release && pressed) {
        *click = in.event;
        break;
      }
      continue;
    }
    if (key.size() == 1 && (key[0] == surface::kEsc || key[0] == surface::kEnter)) break;
    if (key.size() == 1 && key[0] == surface::kBackspace) {
      col = std::max(first, col - 1);
      PrintAt(s, row, col, " ");
    } else if (key == ExtendedKey(scan::kLeft)) {
      col = std::max(first, col - 1);
    } else if (key == ExtendedKey(scan::kRight)) {
      col = std::min(last, col + 1);
    } else if (key == ExtendedKey(scan::kDel)) {
      PrintAt(s, row, first, std::string(static_cast<size_t>(last - first + 1), ' '));
      col = first;
    } else if (key.size() == 1) {
      PrintAt(s, row, col, key);
      col = std::min(last, col + 1);
    }
    // Other extended keys and the empty key that ends a macro change nothing.
  }
  text.clear();
  for (int c = first; c <= last; ++c) text += static_cast<char>(surface::ReadScreenChar(s, row, c));
}

}  // namespace paint
