// The one-field prompt at row 20 used for file names and the DOS command.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

constexpr int kPromptRow = 20;
constexpr int kPromptFieldCol = 26;
constexpr int kPromptFieldWidth = 40;

// Stands, on the screen, for the start of a name that is not shown (◄). No key
// enters it, so in a prompt field it can only be the one the prompt put there.
constexpr char kHiddenHeadMark = 17;

// A value longer than the field is not cut: the field shows the mark and the
// value's last characters, leaving room to type after them, and the mark keeps
// standing for the hidden start while the user edits the rest. Removing the
// mark drops the start, so what is accepted is always what the field shows.
// This spares a scrolling field.
std::string PromptFieldText(const std::string& value);
// The value accepted from `field` (edited from PromptFieldText(value)), without trailing blanks.
std::string PromptEntry(const std::string& value, const std::string& field);

// Shows `label` at row 20, column `label_col`, and edits `value` in a 40-character
// field from column 26. Enter accepts (true, `entered` as PromptEntry gives it);
// any other key that ends the field cancels (false).
bool NamePrompt(surface::Surface& s, EditorState& ed, std::string_view label, int label_col, const std::string& value,
                std::string& entered);

// Runs the line editor in field mode on `field` at row 20, column `col`, in the
// current line's colours; the column indicator goes to row 25 in `indicator`
// colours. Returns the exit code.
int EditField(surface::Surface& s, EditorState& ed, std::string& field, int col, ColourPair indicator);

}  // namespace editor
