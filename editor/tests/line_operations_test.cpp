#include "editor/line_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/screen_text.h"

namespace editor {
namespace {

// A buffer whose lines 1..count read "L1", "L2", ...
EditorState NumberedBuffer(int count) {
  EditorState ed;
  for (int i = 1; i <= count; ++i) ed.buffer.text[static_cast<size_t>(i)] = PadTo("L" + std::to_string(i), 80);
  ed.line_count = count;
  return ed;
}

std::string Text(const EditorState& ed, int line) { return TrimRight(ed.buffer.text[static_cast<size_t>(line)]); }
bool Marked(const EditorState& ed, int line) {
  return IsMarked(ed.settings, ed.buffer.colours[static_cast<size_t>(line)]);
}

class LineOps : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = NumberedBuffer(10);
    ed.settings.text_fg = 7;
    ed.settings.text_bg = 1;
    // Lines past the ten in use get the text colours too, so no line starts out marked. This has
    // to follow the colour settings, because the value is worked out from them.
    for (auto& c : ed.buffer.colours) c = TextColours(ed.settings);
  }
  EditorState ed;
};

TEST_F(LineOps, SplitMovesTheRestDownAndCutsAtTheColumn) {
  ed.buffer.text[3] = PadTo("hello world", 80);
  // Column 7 is the "w": columns 1 to 6 stay, and their last blank is trimmed by Text, which
  // leaves "hello".
  SplitLine(ed, 3, 7);
  EXPECT_EQ(Text(ed, 3), "hello");
  EXPECT_EQ(Text(ed, 4), "world");
  EXPECT_EQ(Text(ed, 5), "L4");
  EXPECT_EQ(Text(ed, 11), "L10");
  EXPECT_EQ(ed.line_count, 11);
}

TEST_F(LineOps, DeleteMovesLinesUpWithTheirColours) {
  ToggleMark(ed, 5);
  DeleteBufferLine(ed, 4);
  EXPECT_EQ(Text(ed, 4), "L5");
  EXPECT_TRUE(Marked(ed, 4));
  EXPECT_EQ(Text(ed, 9), "L10");
  EXPECT_EQ(Text(ed, 10), "");
  EXPECT_EQ(ed.line_count, 9);
  DeleteBufferLine(ed, 20);  // beyond the lines in use
  EXPECT_EQ(ed.line_count, 9);
}

TEST_F(LineOps, MarkTwiceLeavesTheLineUnmarked) {
  ToggleMark(ed, 2);
  EXPECT_TRUE(Marked(ed, 2));
  ToggleMark(ed, 2);
  EXPECT_FALSE(Marked(ed, 2));
}

TEST_F(LineOps, InsertCopyPutsCopiesAtTheCursorAndMovesTheRestDown) {
  ed.settings.insert_mode = true;
  ToggleMark(ed, 3);
  ToggleMark(ed, 5);
  CopyMarkedLines(ed, 10);
  EXPECT_EQ(Text(ed, 10), "L3");
  EXPECT_EQ(Text(ed, 11), "L5");
  EXPECT_EQ(Text(ed, 12), "L10");
  EXPECT_FALSE(Marked(ed, 10));
  EXPECT_FALSE(Marked(ed, 11));
  EXPECT_TRUE(Marked(ed, 3));
  EXPECT_EQ(ed.line_count, 12);
}

TEST_F(LineOps, InsertCopyBeyondTheLinesInUse) {
  ed.settings.insert_mode = true;
  ToggleMark(ed, 2);
  CopyMarkedLines(ed, 20);
  EXPECT_EQ(Text(ed, 20), "L2");
  EXPECT_EQ(ed.line_count, 20);
}

TEST_F(LineOps, OvertypeCopyWritesOverFromTheCursor) {
  ToggleMark(ed, 1);
  ToggleMark(ed, 2);
  CopyMarkedLines(ed, 9);
  EXPECT_EQ(Text(ed, 9), "L1");
  EXPECT_EQ(Text(ed, 10), "L2");
  EXPECT_EQ(ed.line_count, 10);
  // The two copies land on 12 and 13, past the old end at 10, so the count becomes 13.
  CopyMarkedLines(ed, 12);
  EXPECT_EQ(ed.line_count, 13);
}

TEST_F(LineOps, CopiesNeverGoPastLine1600) {
  // Insert mode near the end: the existing text stays, the copies that do not fit are dropped.
  EditorState full = NumberedBuffer(1590);
  full.settings.insert_mode = true;
  for (int i = 1; i <= 20; ++i) ToggleMark(full, i);
  CopyMarkedLines(full, 1500);
  EXPECT_EQ(full.line_count, 1600);
  EXPECT_EQ(Text(full, 1500), "L1");
  EXPECT_EQ(Text(full, 1509), "L10");
  EXPECT_EQ(Text(full, 1510), "L1500");
  EXPECT_EQ(Text(full, 1600), "L1590");

  // Overtype mode at the cursor's last line: only what fits is written.
  EditorState over = NumberedBuffer(10);
  for (int i = 1; i <= 10; ++i) ToggleMark(over, i);
  CopyMarkedLines(over, 1598);
  EXPECT_EQ(Text(over, 1600), "L3");
  EXPECT_EQ(over.line_count, 1600);
  EXPECT_EQ(over.buffer.text.size(), static_cast<size_t>(kBufferLines + 1));
}

TEST_F(LineOps, InsertCopyKeepsAtMost99AndTheLastOverwritesThe99th) {
  EditorState big = NumberedBuffer(120);
  big.settings.insert_mode = true;
  for (int i = 1; i <= 120; ++i) ToggleMark(big, i);
  CopyMarkedLines(big, 121);
  EXPECT_EQ(big.line_count, 121 + 99 - 1);
  EXPECT_EQ(Text(big, 121 + 97), "L98");
  EXPECT_EQ(Text(big, 121 + 98), "L120");
}

TEST_F(LineOps, UnmarkAllRestoresTheTextColoursOfLinesInUse) {
  ToggleMark(ed, 4);
  ToggleMark(ed, 10);
  UnmarkAll(ed);
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Marked(ed, i)) << i;
}

}  // namespace
}  // namespace editor
