/*
 * Hooks a handler onto the surface that keeps references to both arguments, so both must outlive
 * its use.
 */
#include "editor/error_handler.h"

#include "editor/key_code.h"

namespace editor {

void InstallErrorHandler(surface::Surface& s, EditorState& ed) {
  s.on_error = [&s, &ed](int) {
    surface::MoveCursor(s, 1, 2);
    surface::WriteText(s, "Error accessing output.  Strike [Esc] to exit, any other key to continue.");
    ed.file_error = ReadKeyCode(s) == kKeyEsc ? 1 : 2;
  };
}

}  // namespace editor
