// Undo and redo in the editing screen: what makes a step (a run of typing on
// one line, a run of Backspace and Del, a split, a deleted line, a copy, a
// load or an append), how a step is found from the text before and after, and
// how it is taken back and given again. Nothing here draws; the editing screen
// shows the result.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/line_editor.h"

namespace editor {

// A run of buffer lines with their colour pairs (both spans of one length).
struct LinesView {
  std::span<const std::string> text;
  std::span<const ColourPair> colours;
};

// The step that turns `older` into `newer`, lines of the buffer from
// `first_line` on. The lines both share at the start and at the end cost
// nothing; in between, the shared run that `shifts` (line offsets to try,
// such as +1 for a split) finds costs nothing either. Counts, places and
// names are left for the caller. Marks are read under `st`.
EditStep DiffLines(int first_line, LinesView older, LinesView newer, const EditorSettings& st,
                   std::initializer_list<int> shifts);

// What a step costs the history: the step and its packed lines.
size_t StepBytes(const EditStep& step);

// Adds a step after the last one done, dropping the steps an undo took back,
// then the oldest until the history is within its byte limit.
void AddStep(EditHistory& history, EditStep step);

// The text before a change of whole lines, kept until the change is recorded.
struct TextSnapshot {
  std::vector<std::string> text;
  std::vector<ColourPair> colours;
  int line_count = 0;
  int last_typed_line = 0;
  std::string file_name;
  TextForm text_form;
  std::vector<std::string> kept_text;  // only with_kept
  int kept_line_count = 0;
};
TextSnapshot TakeSnapshot(const EditorState& ed, bool with_kept = false);

// Records what a change of whole lines (a split, a deleted line, a copy) did
// since `before` as one step; nothing when it changed nothing.
void RecordLinesChange(EditorState& ed, const TextSnapshot& before, TextPlace older_place, TextPlace newer_place);
// Records a load or an append from the main menu, with the file name, the
// text's form and (from
// a snapshot taken with_kept) the text that counted as saved; nothing when the
// text and its line count stayed as they were.
void RecordFileChange(EditorState& ed, const TextSnapshot& before);

// What a key of the line editor is to the history: part of a typing run or
// of a Backspace/Del run, a step of its own (Ctrl+Y, Ctrl+Q y, Tab that
// inserted blanks), or a key that ends any run.
enum class LineEditKind { None, Typing, Removing, Single };
LineEditKind KindOfLineKey(int key, const LineKeyResult& result, bool text_changed);

// The edited line at one moment of the line editor.
struct LineMoment {
  const std::string& text;
  int offset;
  int last_typed_line;
};

// The run of keys on one line that is still growing.
struct LineRun {
  LineEditKind kind = LineEditKind::None;
  std::string older;
  TextPlace place;
  int last_typed_line = 0;
};

// Notes one key applied to line `line` (which stood as `before` and now stands
// as `after`): it extends the open run, or ends it and starts another.
void NoteLineKey(EditorState& ed, LineRun& run, int line, LineEditKind kind, const LineMoment& before,
                 const LineMoment& after);
// Ends the open run as one step (none when it changed nothing).
void EndLineRun(EditorState& ed, LineRun& run, int line, const LineMoment& now);

// Takes back the last step done, or gives back the last one taken back:
// the text, line count, last typed line and, for file steps, the name, the
// text's form and the saved text; `place` is where the cursor goes. False, changing nothing,
// when there is no such step.
bool UndoStep(EditorState& ed, TextPlace& place);
bool RedoStep(EditorState& ed, TextPlace& place);

}  // namespace editor
