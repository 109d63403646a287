#include "editor/undo_redo.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "editor/key_code.h"
#include "editor/screen_text.h"
#include "editor/text_files.h"
#include "media/step_history.h"

namespace editor {

namespace {

bool SameLine(const LinesView& a, size_t i, const LinesView& b, size_t j) {
  return a.text[i] == b.text[j] && a.colours[i].fg == b.colours[j].fg && a.colours[i].bg == b.colours[j].bg;
}

// A mark is all a step keeps of a line's colours: restored, it takes the
// text colours in force then, which may have changed since.
void PackLine(std::string& out, const std::string& text, bool marked) {
  const std::string shown = TrimRight(text);
  out += static_cast<char>(marked ? 1 : 0);
  out += static_cast<char>(shown.size());
  out += shown;
}

struct PackedLine {
  bool marked = false;
  std::string text;  // padded to the line width
};

// Reads the packed line at `at`, moving `at` past it.
PackedLine UnpackLine(const std::string& packed, size_t& at) {
  PackedLine line;
  line.marked = packed[at] != 0;
  const size_t length = static_cast<unsigned char>(packed[at + 1]);
  line.text = packed.substr(at + 2, length);
  line.text.resize(kLineWidth, ' ');
  at += 2 + length;
  return line;
}

ColourPair MarkColours(const EditorSettings& st, bool marked) {
  return marked ? ColourPair{st.text_bg, st.text_fg} : TextColours(st);
}

LinesView BufferView(const std::vector<std::string>& text, const std::vector<ColourPair>& colours) {
  return {std::span(text).subspan(1, kBufferLines), std::span(colours).subspan(1, kBufferLines)};
}

// Turns the region from side `from` (which the buffer shows now) into side
// `to`: the shared run moves to its place in `to`, then the lines of `to` are
// written. A middle line standing where `from` had one keeps a mark given or
// taken since the step; every other line takes the mark it had.
void ApplySide(EditorState& ed, const EditStep& step, const StepSide& from, const StepSide& to) {
  TextBuffer& b = ed.buffer;
  const int region = step.last - step.first + 1;
  const int shared = region - from.lines - from.foot;
  const int from_start = step.first + from.lines, to_start = step.first + to.lines;
  const auto move = [&b](int src, int dst) {
    b.text[static_cast<size_t>(dst)] = std::move(b.text[static_cast<size_t>(src)]);
    b.colours[static_cast<size_t>(dst)] = b.colours[static_cast<size_t>(src)];
  };
  if (to_start > from_start) {
    for (int i = shared - 1; i >= 0; --i) move(from_start + i, to_start + i);
  } else if (to_start < from_start) {
    for (int i = 0; i < shared; ++i) move(from_start + i, to_start + i);
  }
  std::vector<bool> from_marks;
  for (size_t at = 0; static_cast<int>(from_marks.size()) < from.lines;)
    from_marks.push_back(UnpackLine(from.packed, at).marked);
  const EditorSettings& st = ed.settings;
  size_t at = 0;
  for (int i = 0; i < to.lines + to.foot; ++i) {
    PackedLine line = UnpackLine(to.packed, at);
    const int n = i < to.lines ? step.first + i : step.last - to.foot + 1 + (i - to.lines);
    const size_t index = static_cast<size_t>(n);
    b.text[index] = std::move(line.text);
    const bool paired = i < to.lines && i < from.lines;
    if (!paired || IsMarked(st, b.colours[index]) == from_marks[static_cast<size_t>(i)])
      b.colours[index] = MarkColours(st, line.marked);
  }
}

// Brings back side `to` of the step where the buffer shows side `from`.
void BringBackSide(EditorState& ed, const EditStep& step, const StepSide& from, const StepSide& to) {
  ApplySide(ed, step, from, to);
  ed.line_count = to.line_count;
  ed.last_typed_line = to.last_typed_line;
  if (step.has_names) {
    ed.file_name = to.name;
    ed.text_form = to.form;
  }
}

// The lines where the saved text differed from the text before the load.
void PackKeptChanges(EditStep& step, const TextSnapshot& before) {
  for (size_t i = 0; i < before.kept_text.size() && i < before.text.size(); ++i) {
    if (before.kept_text[i] == before.text[i]) continue;
    step.older_kept_changes += static_cast<char>(i / 256);
    step.older_kept_changes += static_cast<char>(i % 256);
    PackLine(step.older_kept_changes, before.kept_text[i], false);
  }
  step.older_kept_line_count = before.kept_line_count;
  step.has_kept = true;
}

void RestoreOlderKept(EditorState& ed, const EditStep& step) {
  ed.kept_text = ed.buffer.text;
  const std::string& changes = step.older_kept_changes;
  for (size_t at = 0; at + 2 <= changes.size();) {
    const size_t line =
        static_cast<unsigned char>(changes[at]) * size_t{256} + static_cast<unsigned char>(changes[at + 1]);
    at += 2;
    PackedLine kept = UnpackLine(changes, at);
    if (line < ed.kept_text.size()) ed.kept_text[line] = std::move(kept.text);
  }
  ed.kept_line_count = step.older_kept_line_count;
}

// The step from `before` to the buffer now, with its counts; false when nothing changed.
bool StepSince(const EditorState& ed, const TextSnapshot& before, EditStep& step) {
  step = DiffLines(1, BufferView(before.text, before.colours), BufferView(ed.buffer.text, ed.buffer.colours),
                   ed.settings, {ed.line_count - before.line_count, 1, -1});
  step.older.line_count = before.line_count;
  step.newer.line_count = ed.line_count;
  step.older.last_typed_line = before.last_typed_line;
  step.newer.last_typed_line = ed.last_typed_line;
  return step.last >= step.first || before.line_count != ed.line_count || before.last_typed_line != ed.last_typed_line;
}

}  // namespace

EditStep DiffLines(int first_line, LinesView older, LinesView newer, const EditorSettings& st,
                   std::initializer_list<int> shifts) {
  const int n = static_cast<int>(std::min(older.text.size(), newer.text.size()));
  const auto same = [&](int i, int j) {
    return SameLine(older, static_cast<size_t>(i), newer, static_cast<size_t>(j));
  };
  int p = 0;
  while (p < n && same(p, p)) ++p;
  EditStep step;
  step.first = first_line + p;
  step.last = step.first - 1;
  if (p == n) return step;
  int e = n - 1;
  while (e > p && same(e, e)) --e;
  const int middle = e - p + 1;
  // In place (no shift) every line of the middle is kept on both sides.
  int best_cost = 2 * middle;
  step.older.lines = step.newer.lines = middle;
  for (const int d : shifts) {
    const int k = d > 0 ? d : -d;
    if (d == 0 || k > middle) continue;
    // The shared run: older line i is newer line i + d, counted from the end of the middle.
    int t = 0;
    if (d > 0) {
      while (e - k - t >= p && same(e - k - t, e - t)) ++t;
    } else {
      while (e - k - t >= p && same(e - t, e - k - t)) ++t;
    }
    const int fewer = middle - k - t;  // changed lines on the side the shift shortens
    if (2 * (fewer + k) >= best_cost) continue;
    best_cost = 2 * (fewer + k);
    step.older.lines = d > 0 ? fewer : fewer + k;
    step.newer.lines = d > 0 ? fewer + k : fewer;
    step.older.foot = d > 0 ? k : 0;
    step.newer.foot = d > 0 ? 0 : k;
  }
  step.last = first_line + e;
  const auto pack = [&](const LinesView& lines_of, StepSide& side) {
    const auto put = [&](int i) {
      const size_t index = static_cast<size_t>(i);
      PackLine(side.packed, lines_of.text[index], IsMarked(st, lines_of.colours[index]));
    };
    for (int i = 0; i < side.lines; ++i) put(p + i);
    for (int i = e - side.foot + 1; i <= e; ++i) put(i);
    side.packed.shrink_to_fit();
  };
  pack(older, step.older);
  pack(newer, step.newer);
  return step;
}

size_t StepBytes(const EditStep& step) {
  return sizeof(EditStep) + step.older.packed.capacity() + step.newer.packed.capacity() + step.older.name.capacity() +
         step.newer.name.capacity() + step.older_kept_changes.capacity();
}

void AddStep(EditHistory& history, EditStep step) {
  media::AddHistoryStep(history.steps, history.done, history.bytes, std::move(step), StepBytes, history.byte_limit,
                        std::numeric_limits<size_t>::max());
}

TextSnapshot TakeSnapshot(const EditorState& ed, bool with_kept) {
  TextSnapshot snap;
  snap.text = ed.buffer.text;
  snap.colours = ed.buffer.colours;
  snap.line_count = ed.line_count;
  snap.last_typed_line = ed.last_typed_line;
  snap.file_name = ed.file_name;
  snap.text_form = ed.text_form;
  if (with_kept) {
    snap.kept_text = ed.kept_text;
    snap.kept_line_count = ed.kept_line_count;
  }
  return snap;
}

void RecordLinesChange(EditorState& ed, const TextSnapshot& before, TextPlace older_place, TextPlace newer_place) {
  EditStep step;
  if (!StepSince(ed, before, step)) return;
  step.older.place = older_place;
  step.newer.place = newer_place;
  AddStep(ed.history, std::move(step));
}

void RecordFileChange(EditorState& ed, const TextSnapshot& before) {
  EditStep step;
  if (!StepSince(ed, before, step) || (step.last < step.first && before.line_count == ed.line_count)) return;
  // The cursor goes to the first line that changed.
  const TextPlace place{std::clamp(step.first, 1, kLastCursorLine), 1};
  step.older.place = step.newer.place = place;
  step.has_names = true;
  step.older.name = before.file_name;
  step.newer.name = ed.file_name;
  step.older.form = before.text_form;
  step.newer.form = ed.text_form;
  // A load (snapshot with_kept) made its text the saved one; an append left that as it was.
  if (!before.kept_text.empty()) PackKeptChanges(step, before);
  AddStep(ed.history, std::move(step));
}

LineEditKind KindOfLineKey(int key, const LineKeyResult& result, bool text_changed) {
  using Effect = LineKeyResult::Effect;
  switch (result.effect) {
    case Effect::Entered: return result.blank_tail ? LineEditKind::Single : LineEditKind::Typing;
    case Effect::Removed: return key == kKeyCtrlY ? LineEditKind::Single : LineEditKind::Removing;
    case Effect::Moved: return key == kKeyTab && text_changed ? LineEditKind::Single : LineEditKind::None;
    default: return LineEditKind::None;
  }
}

void NoteLineKey(EditorState& ed, LineRun& run, int line, LineEditKind kind, const LineMoment& before,
                 const LineMoment& after) {
  if (kind != run.kind || kind == LineEditKind::Single) EndLineRun(ed, run, line, before);
  if (kind == LineEditKind::None) return;
  if (run.kind == LineEditKind::None) {
    run.kind = kind;
    run.older = before.text;
    run.place = {line, before.offset + 1};
    run.last_typed_line = before.last_typed_line;
  }
  if (kind == LineEditKind::Single) EndLineRun(ed, run, line, after);
}

void EndLineRun(EditorState& ed, LineRun& run, int line, const LineMoment& now) {
  if (run.kind == LineEditKind::None) return;
  run.kind = LineEditKind::None;
  const int older_count = std::max(ed.line_count, run.last_typed_line);
  const int newer_count = std::max(ed.line_count, now.last_typed_line);
  if (run.older == now.text && older_count == newer_count && run.last_typed_line == now.last_typed_line) return;
  const std::span<const ColourPair> colours(&ed.buffer.colours[static_cast<size_t>(line)], 1);
  EditStep step =
      DiffLines(line, {std::span(&run.older, 1), colours}, {std::span(&now.text, 1), colours}, ed.settings, {});
  step.older.line_count = older_count;
  step.newer.line_count = newer_count;
  step.older.last_typed_line = run.last_typed_line;
  step.newer.last_typed_line = now.last_typed_line;
  step.older.place = run.place;
  step.newer.place = {line, std::min(now.offset, kLineWidth - 1) + 1};
  AddStep(ed.history, std::move(step));
}

bool UndoStep(EditorState& ed, TextPlace& place) {
  EditHistory& h = ed.history;
  if (h.done == 0) return false;
  const EditStep& step = h.steps[--h.done];
  BringBackSide(ed, step, step.newer, step.older);
  if (step.has_kept) RestoreOlderKept(ed, step);
  place = step.older.place;
  return true;
}

bool RedoStep(EditorState& ed, TextPlace& place) {
  EditHistory& h = ed.history;
  if (h.done == h.steps.size()) return false;
  const EditStep& step = h.steps[h.done++];
  BringBackSide(ed, step, step.older, step.newer);
  if (step.has_kept) NoteTextKept(ed);
  place = step.newer.place;
  return true;
}

}  // namespace editor
