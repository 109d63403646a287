// The undo history of the paint program. Each change of the drawing area,
// together with the bytes kept beside it (the tiles), is one step that can be
// taken back and given again. A step is stored as the XOR of the states
// before and after it, run-length coded: a stroke costs what it changed, an
// unchanged page nothing, and one record serves both undo and redo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "surface/surface.h"

namespace paint {

// The drawing area: pixel rows 8-349 of the picture page.
constexpr int kDrawingAreaTop = 8;
constexpr size_t kDrawingAreaBytes = static_cast<size_t>(surface::kWidth) * (surface::kHeight - kDrawingAreaTop);

struct UndoStep {
  std::vector<uint8_t> area;   // the drawing area's change, coded; empty when it did not change
  std::vector<uint8_t> extra;  // the kept bytes' change, coded; empty when they did not change
};

struct UndoLimits {
  size_t bytes = size_t{64} << 20;  // what all steps may take together
  size_t steps = 10000;
};

struct UndoHistory {
  std::deque<UndoStep> steps;
  size_t done = 0;   // steps [0, done) can be taken back, steps [done, end) given again
  size_t bytes = 0;  // what the steps take: their codes and their bookkeeping
  UndoLimits limits;
  // The state the last step left (or undo or redo restored): the drawing
  // area without the pen cursor, and the kept bytes.
  std::vector<uint8_t> area;
  std::vector<uint8_t> extra;
  std::vector<uint8_t> scratch;  // the area as it is now, reused from call to call
};

// --- The history over plain bytes ---

// Forgets every step; the given state is where the history starts.
void StartHistory(UndoHistory& h, std::span<const uint8_t> area, std::span<const uint8_t> extra);

// Keeps the change from the state the history holds to this one as a new
// step, dropping the steps that could have been given again and then the
// oldest steps while the limits are passed. False, with nothing kept, when
// nothing changed. A state of other sizes than the one held cannot be
// compared with it: the history then starts afresh from it (false).
bool KeepStep(UndoHistory& h, std::span<const uint8_t> area, std::span<const uint8_t> extra);

// Takes the held state one step back (StepBack) or forward again
// (StepForward). False, with nothing changed, when there is no such step.
bool StepBack(UndoHistory& h);
bool StepForward(UndoHistory& h);

// --- The history over the picture page ---

// The drawing area of the picture page (page 0) into `out`, with the pen
// cursor image that is shown at (x, y) taken off by XOR. Empty when the page
// has not been set up.
void CopyDrawingArea(const surface::Surface& s, const surface::Image& cursor, int x, int y, std::vector<uint8_t>& out);

// StartHistory and KeepStep for the picture page with the pen cursor shown at (x, y).
void StartPictureHistory(const surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                         std::span<const uint8_t> extra);
bool KeepPictureStep(const surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<const uint8_t> extra);

// Undo and redo on the page: the held state one step back or forward, drawn
// into the drawing area with the pen cursor put back at (x, y), and copied
// into `extra`. The page must hold the state the history holds (a
// KeepPictureStep just before ensures it). False, with nothing changed, when
// there is no step to take back or give again.
bool UndoPictureStep(surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<uint8_t> extra);
bool RedoPictureStep(surface::Surface& s, UndoHistory& h, const surface::Image& cursor, int x, int y,
                     std::span<uint8_t> extra);

}  // namespace paint
