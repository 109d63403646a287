// rondely.cnf: the seven settings, one per line, in the free-format list style.
#pragma once

#include "editor/editor_state.h"

namespace editor {

constexpr char kSettingsFileName[] = "rondely.cnf";

// Reads rondely.cnf if it exists. Values that are missing, not numbers where
// numbers belong, colours outside 0-15 or rows other than 25 and 43 keep their
// defaults; other numbers are used as they are. Nothing read here ever stops
// the program.
// `file_name` is where the file was found (see surface::SettingsFilePlace).
void LoadSettings(surface::Surface& s, EditorSettings& settings, std::string_view file_name = kSettingsFileName);

// The number the settings keep for the insert mode: the one the file held
// while it still says the same mode, otherwise -1 (insert) or 0 (overtype).
int StoredInsertNumber(const EditorSettings& settings);

// Writes rondely.cnf beside the old one and renames it over it; a failed write
// (reported to the error handler) leaves the old file as it was. A file that
// already holds these settings, byte for byte, is left alone.
void SaveSettings(surface::Surface& s, const EditorSettings& settings, std::string_view file_name = kSettingsFileName);

}  // namespace editor
