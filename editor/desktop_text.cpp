#include "editor/desktop_text.h"

#include <algorithm>

#include "editor/key_code.h"
#include "editor/line_editor.h"
#include "editor/line_operations.h"
#include "editor/screen_text.h"
#include "surface/cp437.h"

namespace editor {

namespace {

constexpr int kTabStop = 8;

// The key that types a code page 437 character, or -1 when no key does (the
// graphic forms of control codes other than the two the Alt keys give).
int KeyTyping(int code) {
  if (code >= 32 && code <= 255) return code;
  if (code == 20) return ExtendedCode(scan::kAltP);
  if (code == 21) return ExtendedCode(scan::kAltN);
  return -1;
}

// Enter in insert mode: down one line, splitting the line at the cursor when there is room.
void BreakLine(EditorState& ed, int window_rows) {
  if (ed.current_line >= kLastCursorLine) return;
  const int left = ed.current_line;
  ++ed.current_line;
  ed.cursor_row = std::min(ed.cursor_row + 1, window_rows);
  if (ed.line_count < 1599) SplitLine(ed, left, ed.cursor_col);
  ed.cursor_col = 1;
}

// One key on the current line, as the line editor applies it.
void TypeKey(EditorState& ed, int key) {
  std::string& line = ed.buffer.text[static_cast<size_t>(ed.current_line)];
  int offset = ed.cursor_col - 1;
  bool delete_prefix = false;
  const LineKeyResult r = ApplyLineKey(line, offset, delete_prefix, ed.settings.insert_mode, key);
  ed.cursor_col = std::clamp(offset, 0, kLineWidth - 1) + 1;
  if (r.effect == LineKeyResult::Effect::Entered) {
    ed.last_typed_line = ed.current_line;
    ed.line_count = std::max(ed.line_count, ed.last_typed_line);
  }
}

void Tab(EditorState& ed) {
  const int stop = std::min((ed.cursor_col - 1) / kTabStop * kTabStop + kTabStop, kLineWidth - 1);
  if (ed.settings.insert_mode == 0) {
    ed.cursor_col = stop + 1;
    return;
  }
  while (ed.cursor_col - 1 < stop) TypeKey(ed, ' ');
}

}  // namespace

std::string TextForDesktop(const EditorState& ed) {
  const bool any_marked = [&] {
    for (int i = 1; i <= kBufferLines; ++i) {
      if (IsMarked(ed.settings, ed.buffer.colours[static_cast<size_t>(i)])) return true;
    }
    return false;
  }();
  std::string out;
  const int last = any_marked ? kBufferLines : std::min(ed.line_count, kBufferLines);
  for (int i = 1; i <= last; ++i) {
    if (any_marked && !IsMarked(ed.settings, ed.buffer.colours[static_cast<size_t>(i)])) continue;
    out += surface::Cp437ToUtf8(TrimRight(ed.buffer.text[static_cast<size_t>(i)]));
    out += '\n';
  }
  return out;
}

int TypeDesktopText(EditorState& ed, std::string_view utf8, int window_rows) {
  int replaced = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = surface::DecodeUtf8(utf8, pos);
    if (c == '\r' || c == '\n') {
      // CR LF is one line break.
      if (c == '\r' && pos < utf8.size() && utf8[pos] == '\n') ++pos;
      BreakLine(ed, window_rows);
      continue;
    }
    if (c == '\t') {
      Tab(ed);
      continue;
    }
    int key = c < 32 ? -1 : KeyTyping(surface::UnicodeToCp437(c));
    if (key < 0) {
      key = '?';
      ++replaced;
    }
    TypeKey(ed, key);
  }
  return replaced;
}

}  // namespace editor
