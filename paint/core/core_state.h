// The part of the paint program's state that core itself reads and writes:
// pen, error flag, page pair, macro, cursor images, the pattern set and what
// is kept on disk. The whole state, PaintState, sits above every feature
// folder and extends this one, so that core's routines take it as it is.
#pragma once

#include <cstdint>
#include <string>

#include "paint/core/kept_work.h"
#include "paint/core/pattern_set_data.h"
#include "paint/core/undo_history.h"
#include "surface/surface.h"

namespace paint {

enum class PenMode { Move = 0, Draw = 1, Erase = 2 };

// Set by the error handler; the commands test it after their file and printer operations.
enum class ErrorFlag {
  None = 0,
  PrinterEsc = 1,    // printer off line, answered with Esc
  PrinterOther = 2,  // printer off line, answered with another key
  File = 5,          // file or index error
};

// The drawing area the pen cursor's top-left corner may reach.
constexpr int kPenMinX = 0;
constexpr int kPenMaxX = 635;
constexpr int kPenMinY = 8;
constexpr int kPenMaxY = 345;

struct PenState {
  int x = 320;  // top-left of the 5 x 5 cursor; the pen point is (x + 2, y + 2)
  int y = 180;
  PenMode mode = PenMode::Move;
  int colour = 7;
  int half_width = 0;  // 0, 1 or 2: squares of 1, 3 or 5 pixels
};

// A macro being played from its file, one byte at a time.
struct MacroPlayback {
  std::string name;      // empty: no macro is playing
  int64_t position = 0;  // bytes consumed; 0 means the file is not open yet
  int64_t length = 0;    // wide on purpose: long macros play to their end
  surface::DosFile file;
  // "?" pauses so far. Each one clears the status line, and with it any cursor
  // or highlight shown there, so their owners can tell when not to XOR it off.
  int64_t pauses = 0;
};

// Cursors and markers drawn and captured once at start-up, all put with XOR.
struct CursorImages {
  surface::Image menu_highlight;  // 88 x 8, attribute 7
  surface::Image pen_cursor;      // 5 x 5 cross, yellow centre
  surface::Image vertical_strip;  // print progress, 8 x 342
  surface::Image status_bar;      // print progress, 640 x 8
  surface::Image cell_frame;      // pattern editor cell cursor, 26 x 26
  surface::Image field_cursor;    // 8 x 8 block of the field input
};

struct CoreState {
  PenState pen;
  std::string mode_text = "Move";
  ErrorFlag error_flag = ErrorFlag::None;
  bool answering_printer_error = false;  // the error handler is reading the key for its message
  int active_page = 0;                   // the page pair SwapPages exchanges
  int other_page = 1;
  PatternSet patterns;  // read and written by the fill folder; core compares the tiles with those kept
  MacroPlayback macro;
  CursorImages images;
  KeptWork kept;        // what is safe on disk, for the close question
  UndoHistory history;  // the changes of the picture and tiles, for Ctrl+Z and Ctrl+R
};

}  // namespace paint
