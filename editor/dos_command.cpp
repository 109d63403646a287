// Main-menu O: one command line for the system's command processor.
#include "editor/dos_command.h"

#include <string>

#include "editor/help_pages.h"
#include "editor/name_prompt.h"

namespace editor {

void DosCommand(surface::Surface& s, EditorState& ed) {
  std::string command;
  if (!NamePrompt(s, ed, "DOS Command: ", 13, ed.dos_command, command)) return;
  ed.dos_command = command;
  if (command.empty()) return;
  surface::ClearScreen(s);
  surface::RunCommand(s, command);
  // "pause" keeps the command's output on the screen until a key is struck.
  surface::RunCommand(s, "pause");
  // A command processor that could not start has set the flag; the next load
  // or save tests it after its open and must not take it for its own failure.
  ed.file_error = FileError::None;
  surface::SetScreenMode(s, surface::Mode::Text, 0, 0);
  DrawHelpPages(s, ed.settings);
}

}  // namespace editor
