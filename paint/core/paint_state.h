// The shared state of the paint program: one plain struct, owned by main and
// passed by reference to every command that uses it.
#pragma once

#include <cstdint>
#include <string>

#include "paint/fill/pattern_set.h"
#include "surface/surface.h"

namespace paint {

enum PenMode { kPenMove = 0, kPenDraw = 1, kPenErase = 2 };

// The drawing area the pen cursor's top-left corner may reach.
constexpr int kPenMinX = 0;
constexpr int kPenMaxX = 635;
constexpr int kPenMinY = 8;
constexpr int kPenMaxY = 345;

struct PenState {
  int x = 320;  // top-left of the 5 x 5 cursor; the pen point is (x + 2, y + 2)
  int y = 180;
  int mode = kPenMove;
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

struct TransferArea {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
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

// The constant the arc command converts degrees with (single precision on purpose).
constexpr float kArcPi = 3.14159f;

struct PaintState {
  PenState pen;
  std::string mode_text = "Move";
  int background = 0;
  int error_flag = 0;                    // 5 file or index error; 1 / 2 printer off line answered with Esc / other
  int cancel_flag = 0;                   // 5 when the file chooser was left or named a missing file
  bool answering_printer_error = false;  // the error handler is reading the key for its message
  int active_page = 0;
  int other_page = 1;
  std::string file_name;
  PatternSet patterns;
  int chart_border = 0;
  MacroPlayback macro;
  TransferArea transfer;
  int clipboard_width = 1000;  // 1000: the clipboard is empty
  int clipboard_height = 1000;
  surface::KeyString key;  // the command loop's last key; the main menu may replace it
  CursorImages images;
  surface::Image scratch_image;
  surface::Image clipboard_image;
  surface::Image text_tool_image;
  surface::Image marker_image;
};

// The whole drawing area below the status line, as the full-screen load and save use it.
inline void SetWholeTransferArea(PaintState& p) { p.transfer = TransferArea{0, 639, 8, 349}; }

}  // namespace paint
