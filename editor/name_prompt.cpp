#include "editor/name_prompt.h"

#include "editor/line_editor.h"
#include "editor/screen_text.h"

namespace editor {

int EditField(surface::Surface& s, EditorState& ed, std::string& field, int col, ColourPair indicator) {
  LineField look;
  look.row = kPromptRow;
  look.start_col = col;
  look.colours = ed.buffer.colours[static_cast<size_t>(ed.current_line)];
  look.indicator_row = 25;
  look.indicator_colours = indicator;
  int offset = 0;
  return LineEditor(s, ed, field, offset, look);
}

bool NamePrompt(surface::Surface& s, EditorState& ed, std::string_view label, int label_col, const std::string& value,
                std::string& entered) {
  PrintAt(s, kPromptRow, label_col, label, MenuColours(ed.settings));
  std::string field = PadTo(value, kPromptFieldWidth);
  PrintAt(s, kPromptRow, kPromptFieldCol, field, ed.buffer.colours[static_cast<size_t>(ed.current_line)]);
  // The column indicator is drawn black on black so that the prompt shows none.
  if (EditField(s, ed, field, kPromptFieldCol, ColourPair{0, 0}) != 0) return false;
  entered = TrimRight(field);
  return true;
}

}  // namespace editor
