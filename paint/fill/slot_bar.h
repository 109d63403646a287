// The slot bar: sixteen 40-pixel slots on the status line, colour swatches or
// tiles, with an arrow marker below them chosen by arrows or a hexadecimal
// digit. The fill command and the colour choice both choose with it.
#pragma once

#include "paint/paint_state.h"

namespace paint {

enum class SlotKind {
  Colours,  // slot k shows attribute k
  Tiles,    // slot k (1-15) shows tile k; slot 0 is "[ESC]"
};

struct SlotChoice {
  int slot = 0;            // 0-15: the slot the marker stood on
  surface::KeyString key;  // what ended the bar: Esc, Enter, or (tiles only) Space
};

// The 40 x 8 marker, an arrow in the middle of a swatch: printed in the current
// foreground attribute at row 1, captured, then erased again with XOR. The
// status line is left clear.
surface::Image MakeSlotMarker(surface::Surface& s);

// Draws the slots on the status line and lets the user move the marker, put
// with XOR just below the line, from slot 0 until Esc or Enter (or Space on the
// tile bar). Left and Right wrap; "0"-"9" and "A"-"F" (either case) go to a
// slot by its digit; other keys are ignored. The marker is removed before it
// returns; the slots stay on the status line.
SlotChoice SlotBar(surface::Surface& s, MacroPlayback& macro, const PatternSet& patterns, SlotKind kind,
                   const surface::Image& marker);

// A key from the KeyReader for a screen that keeps something on the status
// line: a "?" pause blanks the line, so what it showed is put back afterwards.
surface::KeyString KeyKeepingStatusLine(surface::Surface& s, MacroPlayback& macro);

}  // namespace paint
