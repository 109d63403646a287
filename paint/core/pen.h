// Freehand pen: its modes, keypad movement with drawing or erasing, corner jumps, go-to.
#pragma once

#include <functional>
#include <optional>

#include "paint/core/core_state.h"

namespace paint {

// Sets the pen mode with the status text D, E, M and the pen menu give it:
// "Draw ", "Erase" or "Move ".
void SetPenMode(CoreState& p, PenMode mode);

// Move mode as the command loop starts it and a declined quit leaves it: the
// status text is "Move", without the blank that M gives.
void ResetPenMode(CoreState& p);

// Runs a command that picks points in Move mode, so that moving to a point
// leaves no trace, then gives back the pen colour, a clear status line and
// the user's mode, however the command ended. The command is a feature's,
// with the whole state bound in, which core does not see.
void RunInMoveMode(surface::Surface& s, CoreState& p, const std::function<void()>& command);

// The quick commands D, E and M.
void SelectDraw(surface::Surface& s, CoreState& p);
void SelectErase(surface::Surface& s, CoreState& p);
void SelectMove(surface::Surface& s, CoreState& p);

// Puts the pen cursor with XOR at the pen position (shows or removes it).
void TogglePenCursor(surface::Surface& s, const CoreState& p);

// A direction of the keypad's arrows and corner keys: the unit step (dx and dy
// each -1, 0 or 1, y growing down) and whether the key was the digit the key
// gives with NumLock on (a long step) rather than the key itself.
struct KeypadDirection {
  int dx = 0;
  int dy = 0;
  bool fast = false;
};

// The direction of a keypad key (arrows, Home, PgUp, End, PgDn, or the digits
// 1-4 and 6-9); nullopt for any other key.
std::optional<KeypadDirection> KeypadDirectionOf(const surface::KeyString& key);

// Carries out one pen key; keys it does not know are ignored.
void MovePen(surface::Surface& s, CoreState& p, const surface::KeyString& key);

// Moves the pen so that its point comes to canvas pixel (x, y), or as near as
// its range allows, by pen steps along a straight path, each drawn in the
// mode in force as a pen key's step is: the same path by pen keys draws the
// same pixels.
void MovePenToPoint(surface::Surface& s, CoreState& p, int x, int y);

// True for a point of the drawing area (below the status line).
bool InDrawingArea(int y);

// True for the keys the command loop hands to MovePen.
bool IsPenKey(const surface::KeyString& key);

// Asks for a position until a valid one is given, or a click on the drawing
// area points at one, and moves the pen there without drawing.
void GoTo(surface::Surface& s, CoreState& p);

// The pen coordinate a typed position gives: its number minus 2, rounded
// half to even; false when it is no finite number in [low, high].
bool PenCoordinate(const std::string& typed, int low, int high, int& out);

}  // namespace paint
