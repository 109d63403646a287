// The editor's recovery of unsaved work: the question at start about a text
// that a run cut off left behind, and the copies this run keeps.
#pragma once

#include "editor/editor_state.h"

namespace editor {

// Keeps a copy of the text, its name, the cursor line and the settings in
// the state folder while the text is unsaved (from every key read).
void KeepEditorWork(surface::Surface& s, EditorState& ed);

// For each text copy left in the state folder for this folder by a run that
// is gone, asks on the text screen whether to recover it (Y, y or F3). The
// first taken becomes the buffer, name, cursor and settings, still unsaved,
// and true is returned; each declined one is removed; a damaged one is put
// aside with a line on standard error.
bool RecoverText(surface::Surface& s, EditorState& ed);

}  // namespace editor
