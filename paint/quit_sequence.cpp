#include "paint/quit_sequence.h"

#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"
#include "paint/fill/pattern_set.h"
#include "paint/quick_commands.h"
#include "surface/recovery_file.h"

namespace paint {

void QuitSequence(surface::Surface& s, PaintState& p) {
  PrintAt(s, 1, 1, Padded("Do you want to save this screen before you quit?", 78));
  // Saving is the S command itself, so that both save the same way.
  if (IsYes(KeyReader(s, p.macro))) RunQuickCommand(s, p, QuickCommands(), "S");
  PrintAt(s, 1, 1, Padded("Do you want to quit? [ Y / N ]", 78));
  if (!IsYes(KeyReader(s, p.macro))) {
    ResetPenMode(p);
    return;
  }
  SavePatternFile(s, p.patterns, p.pattern_file);
  // Quitting is the user's choice to let unsaved work go.
  surface::DropRecoveryCopy(s);
  surface::EndProgram(s, 0);
}

}  // namespace paint
