// The editing screen's undo history as plain data: each step keeps only the
// lines it changed and how the lines below them shifted, so that a keystroke
// costs a line and not the buffer. The routines that make and apply steps are
// in undo_redo.h.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "editor/text_form.h"

namespace editor {

// A cursor place in the buffer: line and column, both from 1.
struct TextPlace {
  int line = 1;
  int col = 1;
};

// One side of a step: the text as it was before the change (older) or after
// it (newer), as far as the step keeps it.
struct StepSide {
  // The changed lines at the start of the step's region and at its end,
  // packed one after another as a mark byte (1 marked), a length byte and
  // the text without its trailing blanks.
  int lines = 0;
  int foot = 0;
  std::string packed;
  int line_count = 0;
  int last_typed_line = 0;
  TextPlace place;  // where the cursor goes when this side comes back
  // File steps only: the file name and the form the text is saved in.
  std::string name;
  TextForm form;
};

// One change of the text and the way back. Lines `first` to `last` of the
// buffer are the region it touched: on each side, its changed lines, then a
// run of lines both sides share (in the newer text shifted down by
// newer.lines - older.lines), then its changed foot lines.
struct EditStep {
  int first = 1;
  int last = 0;
  StepSide older, newer;
  // A load or an append also gives back the file name and the text's form.
  bool has_names = false;
  // A load also gives back the text that counted as saved before it: the
  // lines where it differed from the older text, each a 2-byte line number
  // and a packed line (its mark byte unused).
  bool has_kept = false;
  std::string older_kept_changes;
  int older_kept_line_count = 0;
};

// What the steps may hold before the oldest go: with what the allocator adds
// it stays within 64 MB, room for some 190 loads of a full buffer or hundreds
// of thousands of ordinary steps.
constexpr size_t kHistoryBytes = size_t{48} << 20;

// Steps oldest first; the first `done` are undone from the back, the rest
// are the steps an undo took back, which redo gives again.
struct EditHistory {
  std::deque<EditStep> steps;
  size_t done = 0;
  size_t bytes = 0;  // what the steps hold, by StepBytes
  size_t byte_limit = kHistoryBytes;
};

}  // namespace editor
