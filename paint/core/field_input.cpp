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

bool Takes(FieldCharacters takes, char c) {
  return takes == FieldCharacters::Any || IsTypeable(surface::KeyString(1, c));
}

}  // namespace

FieldKeyEffect ApplyFieldKey(FieldValue& field, const surface::KeyString& key, FieldCharacters takes) {
  using surface::ExtendedKey;
  namespace scan = surface::scan;
  if (key.size() == 1 && (key[0] == surface::kEsc || key[0] == surface::kEnter)) return FieldKeyEffect::Ended;
  const int width = static_cast<int>(field.text.size());
  if (width == 0) return FieldKeyEffect::Ignored;
  const int last = width - 1;
  field.cursor = std::clamp(field.cursor, 0, last);
  if (key.size() == 1) {
    const char c = key[0];
    if (c == surface::kBackspace) {
      field.cursor = std::max(0, field.cursor - 1);
      field.text[static_cast<size_t>(field.cursor)] = ' ';
      return FieldKeyEffect::Erased;
    }
    if (!Takes(takes, c)) return FieldKeyEffect::Ignored;
    field.text[static_cast<size_t>(field.cursor)] = c;
    field.cursor = std::min(last, field.cursor + 1);
    return FieldKeyEffect::Typed;
  }
  if (key == ExtendedKey(scan::kDel)) {
    field.text.assign(static_cast<size_t>(width), ' ');
    field.cursor = 0;
    return FieldKeyEffect::Blanked;
  }
  if (key == ExtendedKey(scan::kLeft)) {
    field.cursor = std::max(0, field.cursor - 1);
    return FieldKeyEffect::Moved;
  }
  if (key == ExtendedKey(scan::kRight)) {
    field.cursor = std::min(last, field.cursor + 1);
    return FieldKeyEffect::Moved;
  }
  return FieldKeyEffect::Ignored;
}

void ShowFieldKey(surface::Surface& s, int row, int first, const FieldValue& before, const FieldValue& after,
                  FieldKeyEffect effect) {
  switch (effect) {
    case FieldKeyEffect::Typed:
      PrintAt(s, row, first + before.cursor, after.text.substr(static_cast<size_t>(before.cursor), 1));
      break;
    case FieldKeyEffect::Erased: PrintAt(s, row, first + after.cursor, " "); break;
    case FieldKeyEffect::Blanked: PrintAt(s, row, first, after.text); break;
    default: break;
  }
}

void FieldInput(surface::Surface& s, CoreState& p, int first, int last, std::string& text, int block_cursor,
                std::optional<surface::MouseEvent>* click) {
  const int row = surface::CursorRow(s);
  PrintAt(s, row, first, text);
  // The screen holds the field: what a key changed is written there, and the
  // text is read back from it at the end.
  FieldValue field{ScreenText(s, row, first, last), 0};
  bool pressed = false;  // the left button went down on the drawing area
  for (;;) {
    const int col = first + field.cursor;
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
    const FieldValue before = field;
    const FieldKeyEffect effect = ApplyFieldKey(field, key, FieldCharacters::Any);
    if (effect == FieldKeyEffect::Ended) break;
    ShowFieldKey(s, row, first, before, field, effect);
  }
  text = ScreenText(s, row, first, last);
}

}  // namespace paint
