#include "editor/error_handler.h"

#include "editor/key_code.h"

#include <string>

namespace editor {

namespace {
constexpr size_t kMessageRowWidth = 78;  // as wide as the status lines it may cover
}  // namespace

void InstallErrorHandler(surface::Surface& s, EditorState& ed) {
  s.on_error = [&s, &ed](int) {
    // On a picture's page, its "PRINTING..." line must not show around the message.
    if (s.mode == surface::Mode::Graphics) {
      surface::MoveCursor(s, 1, 1);
      surface::WriteText(s, std::string(kMessageRowWidth, ' '));
    }
    surface::MoveCursor(s, 1, 2);
    surface::WriteText(s, "Error accessing output.  Strike [Esc] to exit, any other key to continue.");
    ed.file_error = ReadKeyCode(s) == kKeyEsc ? FileError::EscStruck : FileError::OtherKey;
  };
}

}  // namespace editor
