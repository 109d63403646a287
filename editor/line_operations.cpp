#include "editor/line_operations.h"

#include <algorithm>

namespace editor {

namespace {

// The source keeps its contents, so the caller has to overwrite or clear the line left behind.
void MoveLine(TextBuffer& b, int from, int to) {
  b.text[static_cast<size_t>(to)] = b.text[static_cast<size_t>(from)];
  b.colours[static_cast<size_t>(to)] = b.colours[static_cast<size_t>(from)];
}

}  // namespace

void SplitLine(EditorState& ed, int left, int col) {
  const int right = left + 1;
  if (left < 1 || right > kBufferLines) return;
  // Starting at kBufferLines - 1 at most keeps i + 1 inside the buffer.
  for (int i = std::min(ed.line_count, kBufferLines - 1); i >= right; --i) MoveLine(ed.buffer, i, i + 1);
  std::string& left_text = ed.buffer.text[static_cast<size_t>(left)];
  // With `col` 4 the first three characters stay; with `col` 1 the whole text goes to the new
  // line.
  const size_t cut = static_cast<size_t>(std::clamp(col - 1, 0, kLineWidth));
  std::string tail = left_text.substr(cut);
  tail.resize(kLineWidth, ' ');
  left_text.replace(cut, std::string::npos, kLineWidth - cut, ' ');
  ed.buffer.text[static_cast<size_t>(right)] = tail;
  ed.line_count = std::min(ed.line_count + 1, kBufferLines);
}

void DeleteBufferLine(EditorState& ed, int line) {
  if (line < 1 || line > kBufferLines) return;
  // A line beyond those in use still gives way to the one below, so the
  // screen, which scrolls up, keeps showing the buffer.
  const int last = std::max(ed.line_count, line);
  for (int i = line; i <= last && i < kBufferLines; ++i) MoveLine(ed.buffer, i + 1, i);
  // The loop cannot fill the final line, which has none below it, so it is cleared here.
  if (last == kBufferLines) {
    ed.buffer.text[kBufferLines].assign(kLineWidth, ' ');
    ed.buffer.colours[kBufferLines] = TextColours(ed.settings);
  }
  if (line <= ed.line_count) {
    --ed.line_count;
    ed.last_typed_line = std::max(ed.last_typed_line - 1, 0);
  }
}

void ToggleMark(EditorState& ed, int line) {
  ColourPair& c = ed.buffer.colours[static_cast<size_t>(line)];
  const EditorSettings& st = ed.settings;
  // The foreground alone decides which way the swap goes. `line` is used as an index unchecked, so
  // the caller must pass a valid one.
  c = c.fg == st.text_fg ? ColourPair{st.text_bg, st.text_fg} : TextColours(st);
}

void CopyMarkedLines(EditorState& ed, int line) {
  const EditorSettings& st = ed.settings;
  TextBuffer& b = ed.buffer;
  if (st.insert_mode && ed.line_count < 1599) {
    ed.copy_buffer.clear();
    for (int i = 1; i <= kBufferLines; ++i) {
      if (!IsMarked(st, b.colours[static_cast<size_t>(i)])) continue;
      if (static_cast<int>(ed.copy_buffer.size()) == kCopyBufferLines) {
        ed.copy_buffer.back() = b.text[static_cast<size_t>(i)];
      } else {
        ed.copy_buffer.push_back(b.text[static_cast<size_t>(i)]);
      }
    }
    const int beyond = line > ed.line_count;
    // Room left once the lines in use (or the lines up to `line`) are kept.
    const int room = beyond ? kBufferLines - line + 1 : kBufferLines - ed.line_count;
    const int k = std::min(static_cast<int>(ed.copy_buffer.size()), room);
    if (k <= 0) return;
    for (int i = ed.line_count; i >= line; --i) MoveLine(b, i, i + k);
    for (int j = 0; j < k; ++j) {
      b.text[static_cast<size_t>(line + j)] = ed.copy_buffer[static_cast<size_t>(j)];
      b.colours[static_cast<size_t>(line + j)] = TextColours(st);
    }
    ed.line_count = beyond ? line + k - 1 : ed.line_count + k;
    return;
  }
  int write = line;
  for (int i = 1; i <= kBufferLines && write <= kBufferLines; ++i) {
    if (!IsMarked(st, b.colours[static_cast<size_t>(i)])) continue;
    b.text[static_cast<size_t>(write)] = b.text[static_cast<size_t>(i)];
    b.colours[static_cast<size_t>(write)] = TextColours(st);
    ed.line_count = std::max(ed.line_count, write);
    ++write;
  }
}

void UnmarkAll(EditorState& ed) {
  for (int i = 1; i <= ed.line_count && i <= kBufferLines; ++i)
    ed.buffer.colours[static_cast<size_t>(i)] = TextColours(ed.settings);
}

}  // namespace editor
