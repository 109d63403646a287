#include "paint/core/command_loop.h"

#include "paint/core/key_reader.h"
#include "paint/core/menus.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

void CommandLoop(surface::Surface& s, CoreState& p, PaintState& whole, std::span<const QuickCommand> commands) {
  ResetPenMode(p);
  for (;;) {
    PrintAt(s, 1, 1, "H: Help      [Esc]: Menu       " + p.mode_text, true);
    surface::KeyString key = KeyReader(s, p.macro);
    while (IsPenKey(key)) {
      MovePen(s, p, key);
      key = KeyReader(s, p.macro);
    }
    // A menu choice is carried out as its command key in this same pass.
    if (key == surface::KeyString(1, surface::kEsc) || key == "/") key = MainMenu(s, p);
    RunQuickCommand(s, whole, commands, key);
  }
}

}  // namespace paint
