#include "paint/core/command_loop.h"

#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/quick_commands.h"
#include "paint/core/screen_text.h"

namespace paint {

void QuitSequence(surface::Surface& s, PaintState& p) {
  PrintAt(s, 1, 1, Padded("Do you want to save this screen before you quit?", 78));
  if (IsYes(KeyReader(s, p.macro))) RunQuickCommand(s, p, "S");
  PrintAt(s, 1, 1, Padded("Do you want to quit? [ Y / N ]", 78));
  if (!IsYes(KeyReader(s, p.macro))) {
    p.pen.mode = kPenMove;
    p.mode_text = "Move";
    return;
  }
  SavePatternFile(s, p.patterns, p.chart_border);
  surface::EndProgram(s, 0);
}

void CommandLoop(surface::Surface& s, PaintState& p) {
  p.pen.mode = kPenMove;
  p.mode_text = "Move";
  for (;;) {
    PrintAt(s, 1, 1, "H: Help      [Esc]: Menu       " + p.mode_text, true);
    p.key = KeyReader(s, p.macro);
    while (IsPenKey(p.key)) {
      MovePen(s, p, p.key);
      p.key = KeyReader(s, p.macro);
    }
    if (p.key == surface::KeyString(1, kEsc) || p.key == "/") MainMenu(s, p);
    RunQuickCommand(s, p, p.key);
  }
}

}  // namespace paint
