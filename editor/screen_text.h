// Small text-screen helpers shared by the editor's screens.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Writes text at (row, col) in the given colours.
void PrintAt(surface::Surface& s, int row, int col, std::string_view text, ColourPair colours);

// The text without its trailing blanks.
std::string TrimRight(std::string_view text);

// Pads with blanks (or cuts) to exactly `width` characters.
std::string PadTo(std::string_view text, size_t width);

std::string ToUpper(std::string_view text);

}  // namespace editor
