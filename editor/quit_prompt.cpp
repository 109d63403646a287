// Main-menu Q or Esc: the confirmed end of the program.
#include "editor/quit_prompt.h"

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "editor/settings_file.h"
#include "surface/recovery_file.h"

namespace editor {

void QuitPrompt(surface::Surface& s, EditorState& ed) {
  PrintAt(s, 20, 22, "Lose your changes and exit? [Y/N]: _", MenuColours(ed.settings));
  const int key = ReadKeyCode(s);
  if (key != 'Y' && key != 'y') return;
  SaveSettings(s, ed.settings, ed.settings_file);
  // The user chose to lose the changes: no copy of them is offered again.
  surface::DropRecoveryCopy(s);
  surface::SetColors(s, 7, 0);
  surface::ClearScreen(s);
  surface::EndProgram(s, 0);
}

}  // namespace editor
