// The editor's text to and from the desktop's clipboard (Ctrl+Shift+C and
// Ctrl+Shift+V in the editing screen): UTF-8 out, code page 437 in. Plain
// routines over the editor's state; the editing screen shows the outcome.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// The marked lines (every line in use when none is marked), each without its
// trailing blanks and ended by LF, as UTF-8.
std::string TextForDesktop(const EditorState& ed);

// Types `utf8` at the cursor as the keys would type it: characters in the
// insert or overtype mode in force, each line break as Enter in insert mode
// (the line is split), a tab to the next tab stop (blanks inserted in insert
// mode, the cursor moved in overtype mode). `window_rows` is the window's
// height, which the cursor row stays within. A character code page 437 lacks
// (or that no key types) comes in as '?'; returns how many did.
int TypeDesktopText(EditorState& ed, std::string_view utf8, int window_rows);

}  // namespace editor
