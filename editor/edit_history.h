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

// One change of the text and the way back. Lines `first` to `last` of the
// buffer are the region it touched: in the older text the region holds
// `older_lines` changed lines, then a run of lines both texts share (shifted
// down by newer_lines - older_lines in the newer text), then `older_foot`
// changed lines at the region's end; the newer text likewise. Lines are packed
// one after another as a mark byte (1 marked), a length byte and the text
// without its trailing blanks.
struct EditStep {
  int first = 1;
  int last = 0;
  int older_lines = 0, older_foot = 0;
  int newer_lines = 0, newer_foot = 0;
  std::string older, newer;
  int older_line_count = 0, newer_line_count = 0;
  int older_last_typed = 0, newer_last_typed = 0;
  TextPlace older_place, newer_place;  // where undo and redo put the cursor
  // A load or an append also gives back the file name and the form the text
  // is saved in.
  bool has_names = false;
  std::string older_name, newer_name;
  TextForm older_form, newer_form;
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
