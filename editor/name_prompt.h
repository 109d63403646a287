// The one-field prompt at row 20 used for file names and the DOS command.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

constexpr int kPromptRow = 20;
constexpr int kPromptFieldCol = 26;
constexpr int kPromptFieldWidth = 40;

// Shows `label` at row 20, column `label_col`, and edits `value` in a 40-character
// field from column 26. Enter accepts (true, `entered` without trailing blanks);
// any other key that ends the field cancels (false).
bool NamePrompt(surface::Surface& s, EditorState& ed, std::string_view label, int label_col, const std::string& value,
                std::string& entered);

// Runs the line editor in field mode on `field` at row 20, column `col`, in the
// current line's colours; the column indicator goes to row 25 in `indicator`
// colours. Returns the exit code.
int EditField(surface::Surface& s, EditorState& ed, std::string& field, int col, ColourPair indicator);

}  // namespace editor
