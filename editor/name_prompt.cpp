#include "editor/name_prompt.h"

#include "editor/line_editor.h"
#include "editor/screen_text.h"

namespace editor {

namespace {

constexpr size_t kFieldWidth = kPromptFieldWidth;
// Blank columns left after a long value's shown end, room enough for "/T".
constexpr size_t kRoomToType = 8;

// How many of the value's first characters the field hides behind the mark (0: none).
// The shown end holds no mark of its own, so the field's only mark is the prompt's.
size_t HiddenHeadLength(const std::string& value) {
  if (value.size() <= kFieldWidth) return 0;
  size_t head = value.size() - (kFieldWidth - 1 - kRoomToType);
  const size_t last_mark = value.rfind(kHiddenHeadMark);
  if (last_mark != std::string::npos && last_mark >= head) head = last_mark + 1;
  return head;
}

}  // namespace

std::string PromptFieldText(const std::string& value) {
  const size_t head = HiddenHeadLength(value);
  if (head == 0) return PadTo(value, kFieldWidth);
  return PadTo(kHiddenHeadMark + value.substr(head), kFieldWidth);
}

std::string PromptEntry(const std::string& value, const std::string& field) {
  std::string entered = TrimRight(field);
  const size_t head = HiddenHeadLength(value);
  const size_t mark = entered.find(kHiddenHeadMark);
  if (head > 0 && mark != std::string::npos) entered.replace(mark, 1, value, 0, head);
  return entered;
}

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
  std::string field = PromptFieldText(value);
  PrintAt(s, kPromptRow, kPromptFieldCol, field, ed.buffer.colours[static_cast<size_t>(ed.current_line)]);
  // The column indicator is drawn black on black so that the prompt shows none.
  if (EditField(s, ed, field, kPromptFieldCol, ColourPair{0, 0}) != 0) return false;
  entered = PromptEntry(value, field);
  return true;
}

}  // namespace editor
