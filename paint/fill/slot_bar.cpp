#include "paint/fill/slot_bar.h"

#include "paint/core/key_reader.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

constexpr int kTileSlotWidth = 40;
constexpr int kTileSlots = 16;
constexpr int kLastPosition = kTileSlotWidth * (kTileSlots - 1);
constexpr int kFrameAttribute = 1;
constexpr int kMarkerY = 8;  // just below the status line

void DrawSlots(surface::Surface& s, const PatternSet& patterns, SlotKind kind) {
  ClearStatusLine(s);
  for (int k = 0; k < kTileSlots; ++k) {
    if (kind == SlotKind::Tiles && k == 0) continue;
    const int left = kTileSlotWidth * k;
    surface::DrawBox(s, left, 0, left + kTileSlotWidth - 1, 7, kFrameAttribute);
    if (kind == SlotKind::Colours) {
      surface::FloodFill(s, left + 20, 4, k, kFrameAttribute);
    } else {
      surface::TileFill(s, left + 20, 4, patterns.tiles[static_cast<size_t>(k - 1)], kFrameAttribute);
    }
  }
  if (kind == SlotKind::Tiles) PrintAt(s, 1, 1, "[ESC]", true);
}

// The marker position a key asks for, or -1 for a key that does not move it.
int PositionFor(const surface::KeyString& key, int position) {
  if (key == surface::ExtendedKey(surface::scan::kLeft))
    return position == 0 ? kLastPosition : position - kTileSlotWidth;
  if (key == surface::ExtendedKey(surface::scan::kRight))
    return position == kLastPosition ? 0 : position + kTileSlotWidth;
  if (key.size() != 1) return -1;
  if (key[0] >= '0' && key[0] <= '9') return kTileSlotWidth * (key[0] - '0');
  if (key[0] >= 'A' && key[0] <= 'F') return kTileSlotWidth * (key[0] - 'A' + 10);
  return -1;
}

}  // namespace

surface::Image MakeSlotMarker(surface::Surface& s) {
  surface::Image marker;
  PrintAt(s, 1, 1, "  \x18  ");
  surface::CaptureImage(s, 0, 0, kTileSlotWidth - 1, 7, marker);
  surface::PutImage(s, 0, 0, marker, surface::PutAction::Xor);
  ClearStatusLine(s);
  return marker;
}

SlotChoice SlotBar(surface::Surface& s, MacroPlayback& macro, const PatternSet& patterns, SlotKind kind,
                   const surface::Image& marker) {
  DrawSlots(s, patterns, kind);
  int position = 0;
  const auto toggle = [&] { surface::PutImage(s, position, kMarkerY, marker, surface::PutAction::Xor); };
  toggle();
  surface::KeyString key;
  for (;;) {
    key = UpperKey(KeyKeepingStatusLine(s, macro));
    if (key == surface::KeyString(1, surface::kEsc) || key == surface::KeyString(1, surface::kEnter)) break;
    if (kind == SlotKind::Tiles && key == " ") break;
    const int next = PositionFor(key, position);
    if (next < 0) continue;
    toggle();
    position = next;
    toggle();
  }
  toggle();
  return {position / kTileSlotWidth, key};
}

surface::KeyString KeyKeepingStatusLine(surface::Surface& s, MacroPlayback& macro) {
  surface::Image line;
  surface::CaptureImage(s, 0, 0, 639, 7, line);
  // The pause count tells whether this read blanked the line; the image must be taken before the
  // read, while the line is intact.
  const int64_t pauses = macro.pauses;
  surface::KeyString key = KeyReader(s, macro);
  if (macro.pauses != pauses) surface::PutImage(s, 0, 0, line, surface::PutAction::Copy);
  return key;
}

}  // namespace paint
