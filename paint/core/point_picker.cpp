#include "paint/core/point_picker.h"

#include <string>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

// The keys handed to pen movement: every extended key, the digits 1-9 and the
// corner characters. "5" is among them and moves nothing.
bool IsPickerPenKey(const surface::KeyString& key) {
  if (!key.empty() && key[0] == '\0') return true;
  return key.size() == 1 && std::string_view("123456789!#&(").find(key[0]) != std::string_view::npos;
}

}  // namespace

PickResult PointPicker(surface::Surface& s, CoreState& p, std::string_view shown_prompt) {
  using Kind = surface::MouseEvent::Kind;
  const surface::KeyString f3 = surface::ExtendedKey(surface::scan::kF1 + 2);
  // The left button pressed on the drawing area in this picker: the pen
  // follows the pointer until it is let go, which sets the point.
  bool pressed = false;
  for (;;) {
    const int64_t pauses = p.macro.pauses;
    surface::Input in = InputReader(s, p.macro);
    if (p.macro.pauses != pauses) PrintAt(s, 1, 1, shown_prompt, true);
    if (in.mouse) {
      const surface::MouseEvent& e = in.event;
      if (e.kind == Kind::Cancel) return PickResult::Cancelled;
      if (e.kind == Kind::Press && InDrawingArea(e.y)) pressed = true;
      if (!pressed || e.kind == Kind::Wheel) continue;
      MovePenToPoint(s, p, e.x, e.y);
      if (e.kind == Kind::Release) return PickResult::Set;
      continue;
    }
    surface::KeyString key = std::move(in.key);
    if (key == surface::KeyString(1, surface::kTab)) {
      GoTo(s, p);
      key = " ";
    }
    if (key == surface::KeyString(1, surface::kEsc)) return PickResult::Cancelled;
    // F3 goes to pen movement first, which ignores it, and then sets the point.
    if (IsPickerPenKey(key)) MovePen(s, p, key);
    if (key == " " || key == f3) return PickResult::Set;
  }
}

PickResult PickPointWithPrompt(surface::Surface& s, CoreState& p, std::string_view prompt) {
  const std::string shown = Padded(prompt, 78);
  PrintAt(s, 1, 1, shown, true);
  return PointPicker(s, p, shown);
}

}  // namespace paint
