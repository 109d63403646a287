// The undo history on its own: what steps cost, the bound that drops the
// oldest, and the beep of the editing screen when there is nothing to take
// back or give again.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "editor/editing_screen.h"
#include "editor/line_operations.h"
#include "editor/text_files.h"
#include "editor/undo_redo.h"
#include "surface/surface.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace editor {
namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

// Bytes allocated and not yet freed, as the allocator counts them.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A full line of 80 characters, different for every `seed`. (Made in an
// array: the tests make some 400 000 of them, in unoptimised builds too.)
std::string FullLine(int seed) {
  const std::string prefix = std::to_string(seed) + ":";
  char line[kLineWidth];
  const int start = std::min(static_cast<int>(prefix.size()), kLineWidth);
  std::copy_n(prefix.begin(), start, line);
  for (int i = start; i < kLineWidth; ++i) line[i] = static_cast<char>('a' + (seed + i) % 26);
  return std::string(line, kLineWidth);
}

// A buffer of `lines` full lines, all different.
void FillBuffer(EditorState& ed, int lines, int seed) {
  for (int i = 1; i <= lines; ++i) ed.buffer.text[static_cast<size_t>(i)] = FullLine(seed + i);
  ed.line_count = lines;
}

int UndoAll(EditorState& ed) {
  int n = 0;
  for (TextPlace place; UndoStep(ed, place);) ++n;
  return n;
}

int RedoAll(EditorState& ed) {
  int n = 0;
  for (TextPlace place; RedoStep(ed, place);) ++n;
  return n;
}

TEST(EditHistory, TwoThousandLineStepsOnAFullBufferCostWhatTheyChanged) {
  EditorState ed;
  FillBuffer(ed, 1500, 0);
  ed.buffer.colours[7] = {ed.settings.text_bg, ed.settings.text_fg};  // a mark, for the copies
  const std::vector<std::string> first = ed.buffer.text;
  const size_t base = AllocatedBytes();
  size_t changes = 0;
  for (int i = 0; i < 2000; ++i) {
    const TextSnapshot before = TakeSnapshot(ed);
    const int line = 1 + (i * 37) % 1400;
    switch (i % 4) {
      case 0: DeleteBufferLine(ed, line); break;  // every line below moves up
      case 1: SplitLine(ed, line, 40); break;     // and down
      case 2: CopyMarkedLines(ed, line); break;   // in overtype: one line written over
      default: ed.buffer.text[static_cast<size_t>(line)] = FullLine(-i); break;
    }
    RecordLinesChange(ed, before, {line, 1}, {line, 1});
    // A copy over a line that holds the same text already changes nothing.
    changes += before.text != ed.buffer.text || before.line_count != ed.line_count;
  }
  const size_t used = AllocatedBytes() - base;
  const std::vector<std::string> last = ed.buffer.text;
  const int last_count = ed.line_count;
  ASSERT_GT(changes, 1900u);
  ASSERT_EQ(ed.history.steps.size(), changes);
  // A line and its shifted neighbours, not a buffer of 128 KB, per step.
  EXPECT_LT(used, 2000 * size_t{1024}) << used;

  EXPECT_EQ(UndoAll(ed), static_cast<int>(changes));
  EXPECT_EQ(ed.buffer.text, first);
  EXPECT_EQ(ed.line_count, 1500);
  EXPECT_EQ(RedoAll(ed), static_cast<int>(changes));
  EXPECT_EQ(ed.buffer.text, last);
  EXPECT_EQ(ed.line_count, last_count);
}

TEST(EditHistory, WholeBufferLoadsStayWithin64MegabytesDroppingTheOldest) {
  EditorState ed;
  FillBuffer(ed, kLoadLimit, 0);
  NoteTextKept(ed);
  // Load i brings the text of seed i * 10000.
  const auto loaded_text = [](int i) {
    EditorState text;
    FillBuffer(text, kLoadLimit, i * 10000);
    return text.buffer.text;
  };
  const size_t base = AllocatedBytes();
  for (int i = 1; i <= 250; ++i) {
    const TextSnapshot before = TakeSnapshot(ed, true);
    FillBuffer(ed, kLoadLimit, i * 10000);
    NoteTextKept(ed);
    RecordFileChange(ed, before);
  }
  const size_t used = AllocatedBytes() - base;
  EXPECT_LE(used, 64 * kMegabyte);
  std::printf("%zu loads kept in %zu bytes\n", ed.history.steps.size(), used);
  EXPECT_LE(ed.history.bytes, ed.history.byte_limit);
  const int kept = static_cast<int>(ed.history.steps.size());
  EXPECT_GE(kept, 100);
  EXPECT_LT(kept, 250);
  // The oldest went first: undo reaches back exactly as far as the steps kept.
  EXPECT_EQ(UndoAll(ed), kept);
  EXPECT_EQ(ed.buffer.text, loaded_text(250 - kept));
  EXPECT_EQ(RedoAll(ed), kept);
  EXPECT_EQ(ed.buffer.text, loaded_text(250));
}

TEST(EditHistory, ANewStepDropsTheStepsUndone) {
  EditorState ed;
  FillBuffer(ed, 3, 0);
  const auto change = [&ed](int line, const std::string& text) {
    const TextSnapshot before = TakeSnapshot(ed);
    ed.buffer.text[static_cast<size_t>(line)] = text;
    RecordLinesChange(ed, before, {line, 1}, {line, 1});
  };
  change(1, FullLine(100));
  change(2, FullLine(200));
  TextPlace place;
  ASSERT_TRUE(UndoStep(ed, place));
  const size_t bytes_with_redo = ed.history.bytes;
  change(3, FullLine(300));
  EXPECT_FALSE(RedoStep(ed, place));
  EXPECT_EQ(ed.history.steps.size(), 2u);
  EXPECT_EQ(ed.history.bytes, bytes_with_redo);  // one step of one line went, one came
  EXPECT_EQ(ed.buffer.text[2], FullLine(2));
}

// The editing screen on a surface fed from its type-ahead buffer.
TEST(EditingScreenHistory, NothingToUndoOrRedoBeepsAsAnUndefinedKey) {
  struct Case {
    const char* name;
    std::vector<surface::KeyString> keys;
    int beeps;
  };
  const Case cases[] = {
      {"an empty history", {"\x1A", "\x12"}, 2},
      {"one step: undo, then a second undo beeps, redo, a second redo beeps", {"a", "\x1A", "\x1A", "\x12", "\x12"}, 2},
      {"an undefined key for comparison", {"\x01"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface::Surface s;
    surface::InitSurface(s);
    int beeps = 0;
    s.front_end.tone = [&beeps](surface::Surface&, double hz, double ticks) { beeps += hz == 999 && ticks == 1; };
    for (const surface::KeyString& k : c.keys) s.keys.push_back(k);
    s.keys.push_back("\x1B");
    EditorState ed;
    EditingScreen(s, ed);
    EXPECT_EQ(beeps, c.beeps);
  }
}

}  // namespace
}  // namespace editor
