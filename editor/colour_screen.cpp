// The two colour-editing screens of the main menu (M and T).
#include "editor/colour_screen.h"

#include <string>

#include "editor/key_code.h"
#include "editor/screen_text.h"

namespace editor {

namespace {

// Both constants are foreground first, then background.
constexpr ColourPair kHeadingColours{14, 1};
constexpr ColourPair kSelectorColours{14, 0};

// Each string is as wide as the step between its columns, 4 cells for a foreground and 8 for a
// background, so blanking an arrow's own length clears its slot and leaves the neighbours alone.
const std::string kForegroundSwatch = " \xDB\xDB\xDB";
const std::string kBackgroundSwatch = " \xDB\xDB\xDB\xDB\xDB\xDB\xDB";
const std::string kForegroundArrow = "  \x18 ";
const std::string kBackgroundArrow = "    \x18   ";
const std::string kForegroundMark = "  * ";
const std::string kBackgroundMark = "    *   ";

// Foreground 15 starts at 15 * 4 + 8 = 68 and background 7 at 7 * 8 + 8 = 64, so both swatch rows
// end at column 71.
int ForegroundCol(int colour) { return colour * 4 + 8; }
int BackgroundCol(int colour) { return colour * 8 + 8; }

void ClearRow(surface::Surface& s, int row) { PrintAt(s, row, 1, std::string(80, ' '), kSelectorColours); }

// One selector row: `count` swatches, the arrow under the chosen one and the mark above the set one.
struct Selector {
  int count;
  int arrow_row;
  int mark_row;
  const std::string& arrow;
  const std::string& mark;
  int (*col)(int);
};

const Selector kForeground{16, 9, 7, kForegroundArrow, kForegroundMark, ForegroundCol};
const Selector kBackground{8, 17, 15, kBackgroundArrow, kBackgroundMark, BackgroundCol};

// The arrow is left to the caller. Rows 7 and 15 must agree with the selectors' mark_row, which
// Enter clears and draws again.
void DrawFirstPass(surface::Surface& s, int fg, int bg) {
  PrintAt(s, 6, 31, "Foreground Colors", kHeadingColours);
  PrintAt(s, 14, 31, "Background Colors", kHeadingColours);
  for (int c = 0; c < 16; ++c) PrintAt(s, 8, ForegroundCol(c), kForegroundSwatch, ColourPair{c, 0});
  PrintAt(s, 7, ForegroundCol(fg), kForegroundMark, kHeadingColours);
  for (int c = 0; c < 8; ++c) PrintAt(s, 16, BackgroundCol(c), kBackgroundSwatch, ColourPair{c, 0});
  PrintAt(s, 15, BackgroundCol(bg), kBackgroundMark, kHeadingColours);
}

}  // namespace

// fg and bg change at each Enter, so Esc leaves without undoing choices already made. fg must come
// in as 0 to 15 and bg as 0 to 7.
void ColourScreen(surface::Surface& s, std::string_view title, int& fg, int& bg) {
  surface::SetColors(s, 0, 0);
  surface::ClearScreen(s);
  surface::MoveCursor(s, surface::kOmitted, surface::kOmitted, 0);
  const Selector* active = &kForeground;
  int chosen[2] = {fg, bg};  // where each arrow stands
  bool first_pass = true;
  for (;;) {
    // Rebuilt on every pass, so that after Enter the title and key lines appear in the colours
    // just set.
    const ColourPair pair{fg, bg};
    PrintAt(s, 2, 6, title, pair);
    PrintAt(s, 21, 29, "Editing keys: \x18 \x19 \x1A \x1B.", pair);
    PrintAt(s, 23, 16, "[ENTER] chooses color.  [ESC] exits to main menu.", pair);
    if (first_pass) {
      DrawFirstPass(s, fg, bg);
      PrintAt(s, 9, ForegroundCol(chosen[0]), kForegroundArrow, kSelectorColours);
      first_pass = false;
    }
    // Keys until Enter starts a new pass or Esc leaves.
    for (bool next_pass = false; !next_pass;) {
      const int which = active == &kForeground ? 0 : 1;
      int& at = chosen[which];
      const int key = ReadKeyCode(s);
      if (key == kKeyEsc) return;
      if (key == ExtendedCode(surface::scan::kRight) || key == ExtendedCode(surface::scan::kLeft)) {
        PrintAt(s, active->arrow_row, active->col(at), std::string(active->arrow.size(), ' '), kSelectorColours);
        // Left adds count - 1 instead of subtracting 1, which keeps the remainder from going
        // negative: from foreground 0, (0 + 15) % 16 = 15.
        const int step = key == ExtendedCode(surface::scan::kRight) ? 1 : active->count - 1;
        at = (at + step) % active->count;
        PrintAt(s, active->arrow_row, active->col(at), active->arrow, kSelectorColours);
      } else if (key == kKeyEnter) {
        (which == 0 ? fg : bg) = at;
        ClearRow(s, active->mark_row);
        PrintAt(s, active->mark_row, active->col(at), active->mark, kHeadingColours);
        next_pass = true;
      } else if (key == ExtendedCode(surface::scan::kUp) || key == ExtendedCode(surface::scan::kDown)) {
        ClearRow(s, active->arrow_row);
        active = which == 0 ? &kBackground : &kForeground;
        // Here which still stands for the row being left, so 1 - which picks the other row's
        // remembered position.
        PrintAt(s, active->arrow_row, active->col(chosen[1 - which]), active->arrow, kSelectorColours);
      }
    }
  }
}

}  // namespace editor
