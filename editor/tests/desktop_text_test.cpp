// Text to and from the desktop's clipboard: what goes out, and what typing
// the clipboard's text at the cursor does to the buffer.
#include "editor/desktop_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/line_operations.h"
#include "editor/screen_text.h"

namespace editor {
namespace {

constexpr int kWindowRows = 24;

EditorState Buffer(const std::vector<std::string>& lines) {
  EditorState ed;
  for (size_t i = 0; i < lines.size(); ++i) ed.buffer.text[i + 1] = PadTo(lines[i], kLineWidth);
  ed.line_count = static_cast<int>(lines.size());
  return ed;
}

std::vector<std::string> Lines(const EditorState& ed) {
  std::vector<std::string> out;
  for (int i = 1; i <= ed.line_count; ++i) out.push_back(TrimRight(ed.buffer.text[static_cast<size_t>(i)]));
  return out;
}

TEST(DesktopText, MarkedLinesOrAllGoOutAsUtf8WithoutTrailingBlanks) {
  // Code page 437's double box corners and bar, a blank line, trailing blanks.
  EditorState ed = Buffer({"\xC9\xCD\xBB   ", "", "\xC8\xCD\xBC x  "});
  EXPECT_EQ(TextForDesktop(ed), "\u2554\u2550\u2557\n\n\u255A\u2550\u255D x\n");
  ToggleMark(ed, 3);
  ToggleMark(ed, 1);
  EXPECT_EQ(TextForDesktop(ed), "\u2554\u2550\u2557\n\u255A\u2550\u255D x\n");
  EXPECT_EQ(TextForDesktop(Buffer({})), "");
}

TEST(DesktopText, PastedTextIsTypedAtTheCursor) {
  const struct {
    const char* what;
    std::vector<std::string> before;
    int line, col, insert_mode;
    const char* pasted;
    std::vector<std::string> after;
    int end_line, end_col, replaced;
  } cases[] = {
      {"overtype writes over", {"abcdef"}, 1, 2, 0, "XY", {"aXYdef"}, 1, 4, 0},
      {"insert pushes right", {"abcdef"}, 1, 2, -1, "XY", {"aXYbcdef"}, 1, 4, 0},
      {"a line break splits the line, in either mode",
       {"abcdef", "next"},
       1,
       3,
       0,
       "1\n2",
       {"ab1", "2ef", "next"},
       2,
       2,
       0},
      {"CR LF is one break, a lone CR another", {""}, 1, 1, -1, "a\r\nb\rc", {"a", "b", "c"}, 3, 2, 0},
      {"box drawing comes in as code page 437", {""}, 1, 1, -1, "\u2554\u2550\u2557", {"\xC9\xCD\xBB"}, 1, 4, 0},
      {"lacking characters come in as ?, counted", {""}, 1, 1, -1, "\u20AC5 \u2603\x01", {"?5 ??"}, 1, 6, 3},
      {"pilcrow and section as their Alt keys type them", {""}, 1, 1, -1, "\u00B6\u00A7", {"\x14\x15"}, 1, 3, 0},
      {"a tab inserts blanks to the next stop", {"abcd"}, 1, 3, -1, "\tc", {"ab      ccd"}, 1, 10, 0},
      {"in overtype a tab only moves", {"abcdefghijk"}, 1, 2, 0, "\tZ", {"abcdefghZjk"}, 1, 10, 0},
      {"typing stops at the last column", {""}, 1, 79, 0, "xyz", {std::string(78, ' ') + "xz"}, 1, 80, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorState ed = Buffer(c.before);
    ed.current_line = c.line;
    ed.cursor_row = c.line;
    ed.cursor_col = c.col;
    ed.settings.insert_mode = c.insert_mode;
    EXPECT_EQ(TypeDesktopText(ed, c.pasted, kWindowRows), c.replaced);
    EXPECT_EQ(Lines(ed), c.after);
    EXPECT_EQ(ed.current_line, c.end_line);
    EXPECT_EQ(ed.cursor_row, c.end_line);
    EXPECT_EQ(ed.cursor_col, c.end_col);
  }
}

TEST(DesktopText, ManyLinesKeepTheCursorInTheWindowAndStopAtTheBuffersEnd) {
  EditorState ed = Buffer({"last"});
  std::string pasted;
  for (int i = 0; i < 2000; ++i) pasted += "line\n";
  EXPECT_EQ(TypeDesktopText(ed, pasted, kWindowRows), 0);
  EXPECT_EQ(ed.cursor_row, kWindowRows);
  EXPECT_EQ(ed.current_line, kLastCursorLine);
  EXPECT_LE(ed.line_count, kBufferLines);
  EXPECT_EQ(TrimRight(ed.buffer.text[1]), "line");
}

}  // namespace
}  // namespace editor
