#include "paint/core/help_screen.h"

#include <array>

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/core/swap_pages.h"
#include "surface/cp437.h"

namespace paint {

namespace {

// Row n of the array lands on text row n, and each is 79 columns wide on screen. The row with the
// escaped backslash looks one column too wide here because the escape takes two characters in the
// source. The array size must match the number of rows: a larger size would leave null pointers
// for the writing loop.
constexpr std::array<const char*, 39> kHelpRows = {
    "╔═════════════════════════════════════════════════════════════════════════════╗",
    "║ DRAW, MOVE, OR ERASE SLOWLY   Pen Movement Keys   DRAW, MOVE, OR ERASE FAST ║",
    "║ ---------------------------  ╔═════╦═════╦═════╗  ------------------------- ║",
    "║ Use the cursor keys on the   ║     ║     ║     ║  Hold down [SHIFT] and hit ║",
    "║ numeric keypad to move the   ║  7  ║  8  ║  9  ║  the numeric keypad key in ║",
    "║ pen in the direction you     ╠═════╬═════╬═════╣  the direction you want to ║",
    "║ choose. This chart shows     ║     ║     ║     ║  go. Use the chart on the  ║",
    "║ the direction each key       ║  4  ║     ║  6  ║  left as a guide on how to ║",
    "║ moves the drawing pen.       ╠═════╬═════╬═════╣  move the drawing pen.     ║",
    "║                              ║     ║     ║     ║                            ║",
    "║ Note:  To move diagonally,   ║  1  ║  2  ║  3  ║  Note:  With NumLock on,   ║",
    "║        use keys 1 3 7 & 9.   ╚═════╩═════╩═════╝         FAST is default.   ║",
    "║                                 Numeric Keypad                              ║",
    "║                                                                             ║",
    "╠═════════════════════════════════════════════════════════════════════════════╣",
    "║                        * QUICK COMMAND OPTIONS *                            ║",
    "║                                                                             ║",
    "║ [A] Clipboard         [J] DOS Commands (C> Prompt)  [S] Save Screen to Disk ║",
    "║                                                                             ║",
    "║ [B] Draw Box          [K] Change Color              [T] Type in Text        ║",
    "║                                                                             ║",
    "║ [C] Draw Circle       [L] Load the Screen           [U] Draw Curve          ║",
    "║                                                                             ║",
    "║ [D] Draw              [M] Move W/O Drawing          [V] Erase Status Line   ║",
    "║                                                                             ║",
    "║ [E] Erase             [N] Blank the Screen          [W] Move Part of Screen ║",
    "║                                                                             ║",
    "║ [F] Reverse Video     [O] Draw an Ellipse           [X] Quit Program        ║",
    "║                                                                             ║",
    "║ [G] Graph             [P] Print the Screen          [Y] Slide Show          ║",
    "║                                                                             ║",
    "║ [H] Help Screen       [Q] Save Part of the Screen   [Z] Fill/Pattern Area   ║",
    "║                                                                             ║",
    "║ [I] Import/Scale      [R] Pen Width                 [\\] Line Segment        ║",
    "║                                                                             ║",
    "║ [?] Pause Program     [:] Go to (coordinates)       [~] Run Macro Program   ║",
    "║                                                                             ║",
    "║                       [Esc or /] Menu System                                ║",
    "╚═════════════════════════════════════════════════════════════════════════════╝",
};

// A diagonal arrow beside a corner key of the keypad chart: shaft and two barbs from the tip.
struct HelpArrow {
  // Pixel positions, not text cells. A cell is 8 pixels each way, so the tip at 271, 24 lies in
  // text row 4, column 34, just above the 7 of the chart.
  int tip_x, tip_y, shaft_x, shaft_y, barb1_x, barb1_y, barb2_x, barb2_y;
};

// In order, the arrows for keys 7, 9, 1 and 3. They are mirror images: left and right x values add
// up to 649, upper and lower y values to 102.
constexpr std::array<HelpArrow, 4> kArrows = {{
    {271, 24, 283, 30, 271, 28, 278, 24},
    {378, 24, 366, 30, 378, 28, 371, 24},
    {271, 78, 283, 72, 271, 74, 278, 78},
    {378, 78, 366, 72, 378, 74, 371, 78},
}};

}  // namespace

void HelpScreen(surface::Surface& s, CoreState& p) {
  ClearStatusLine(s);
  TogglePenCursor(s, p);
  SwapPages(s, p);
  surface::SetColors(s, 14);
  surface::MoveCursor(s, 1, 1);
  for (const char* row : kHelpRows) surface::WriteText(s, surface::Utf8ToCp437(row), true);
  surface::SetColors(s, 12);
  for (const HelpArrow& a : kArrows) {
    surface::DrawLine(s, a.tip_x, a.tip_y, a.shaft_x, a.shaft_y);
    surface::DrawLine(s, a.tip_x, a.tip_y, a.barb1_x, a.barb1_y);
    surface::DrawLine(s, a.tip_x, a.tip_y, a.barb2_x, a.barb2_y);
  }
  PrintAt(s, 4, 41, "\x18");
  PrintAt(s, 7, 35, "\x1b");
  PrintAt(s, 7, 47, "\x1a");
  PrintAt(s, 10, 41, "\x19");
  PrintAt(s, 41, 23, "STRIKE ANY KEY TO RETURN TO PROGRAM");
  KeyReader(s, p.macro);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  SwapPages(s, p);
  TogglePenCursor(s, p);
  surface::SetColors(s, p.pen.colour);
}

}  // namespace paint
