/*
 * Ties one-character keys to the functions that carry them out. RunQuickCommand raises the key to
 * upper case, FindQuickCommand searches the table for its row, and the row's function runs if
 * there is one. A row with a null function is still found, so a known key can be told from an
 * unknown one. The small wrappers above the table prepare the shared state, such as the transfer
 * area or the pen cursor, before they hand over to a routine that may itself be null.
 */
#include "paint/core/quick_commands.h"

#include <array>

#include "paint/core/command_loop.h"
#include "paint/core/help_screen.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

void SelectDraw(surface::Surface&, PaintState& p) {
  p.pen.mode = kPenDraw;
  p.mode_text = "Draw ";
}

void SelectErase(surface::Surface&, PaintState& p) {
  p.pen.mode = kPenErase;
  p.mode_text = "Erase";
}

void SelectMove(surface::Surface&, PaintState& p) {
  p.pen.mode = kPenMove;
  p.mode_text = "Move ";
}

// Picture-file and slide-show routines of later work: recognised, not built yet.
constexpr CommandAction kLoadScreenFile = nullptr;
constexpr CommandAction kSaveScreenFile = nullptr;
constexpr CommandAction kSlideShow = nullptr;

// L and S work on the whole drawing area; I and Q let the user pick the corners.
void LoadWholeScreen(surface::Surface& s, PaintState& p) {
  // Set before the routine runs, so that it finds the whole area in `p`. While kLoadScreenFile is
  // null, this is the only effect of the key.
  SetWholeTransferArea(p);
  if (kLoadScreenFile) kLoadScreenFile(s, p);
}

void SaveWholeScreen(surface::Surface& s, PaintState& p) {
  SetWholeTransferArea(p);
  if (kSaveScreenFile) kSaveScreenFile(s, p);
}

// The slide show runs with the pen cursor out of the way.
void SlideShowWithoutPen(surface::Surface& s, PaintState& p) {
  // Both toggles run even when kSlideShow is null; the two XORs then cancel out.
  TogglePenCursor(s, p);
  if (kSlideShow) kSlideShow(s, p);
  TogglePenCursor(s, p);
}

// Keys must be in upper case, since the lookup key is raised first, and unique, since the first
// match wins. The array size has to follow the number of rows: a size too large would add rows
// with key 0 and a null name.
constexpr std::array<QuickCommand, 30> kQuickCommands = {{
    {'D', "draw", SelectDraw},
    {'E', "erase", SelectErase},
    {'M', "move without drawing", SelectMove},
    {'H', "help screen", HelpScreen},
    {'K', "change colour", nullptr},
    {'C', "draw circle", nullptr},
    {'B', "draw box", nullptr},
    {'T', "type in text", nullptr},
    {'L', "load the screen", LoadWholeScreen},
    {'S', "save the screen", SaveWholeScreen},
    {'P', "print menu", nullptr},
    {'W', "move part of the screen", nullptr},
    {'I', "import/scale (load into a picked area)", kLoadScreenFile},
    {'Q', "save part of the screen (a picked area)", kSaveScreenFile},
    {'A', "clipboard", nullptr},
    {'Z', "fill/pattern area", nullptr},
    {'R', "pen width", nullptr},
    {'O', "draw an ellipse", nullptr},
    {'U', "draw a curve (degrees converted with kArcPi)", nullptr},
    {'G', "graph generator", nullptr},
    {'J', "DOS shell", nullptr},
    {'\\', "line segment", nullptr},
    {'X', "quit", QuitSequence},
    {'F', "reverse screen colours", nullptr},
    {'N', "blank the screen", nullptr},
    {'V', "erase the status line for 5 seconds", nullptr},
    {':', "go to coordinates", GoTo},
    {';', "go to coordinates", GoTo},
    {'~', "run a macro program", nullptr},
    {'Y', "slide show", SlideShowWithoutPen},
}};

}  // namespace

// Expects a key already in upper case. The pointer leads into the constant table, so it stays
// valid for the whole run and must not be freed.
const QuickCommand* FindQuickCommand(char key) {
  for (const QuickCommand& command : kQuickCommands) {
    if (command.key == key) return &command;
  }
  return nullptr;
}

void RunQuickCommand(surface::Surface& s, PaintState& p, const surface::KeyString& key) {
  const surface::KeyString upper = UpperKey(key);
  // Stops empty keys and extended keys, which are two characters long.
  if (upper.size() != 1) return;
  const QuickCommand* command = FindQuickCommand(upper[0]);
  if (command && command->run) command->run(s, p);
}

}  // namespace paint
