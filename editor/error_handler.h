// The editor's answer to a failing file or printer operation: a message, a key
// and the file-error flag that callers test.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Installs the handler: it shows the error message, waits for a key and sets
// the file-error flag (1 for Esc, 2 for any other key).
void InstallErrorHandler(surface::Surface& s, EditorState& ed);

}  // namespace editor
