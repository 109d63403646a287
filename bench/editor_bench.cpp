// The editor's load routine in one process, on the long text of the
// whole-process figures, beside one read of the same file's bytes; and the
// undo and redo of such a load, beside one copy of the buffer's text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/text_fixture.h"
#include "editor/editor_state.h"
#include "editor/text_files.h"
#include "editor/undo_redo.h"
#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

enum class TextKind { CrLf, Lf, Utf8Lf };

// The long text, in CR LF, with the CRs taken out, or as UTF-8 with LF and
// accents (every "o" an "ö", every "a" an "á").
std::string TextBytes(TextKind kind) {
  const std::string text = bench::LongTextWithTabs();
  std::string bytes;
  for (const char c : text) {
    if (c == '\r' && kind != TextKind::CrLf) continue;
    bytes += kind != TextKind::Utf8Lf ? std::string(1, c) : c == 'o' ? "ö" : c == 'a' ? "á" : std::string(1, c);
  }
  return bytes;
}

struct TextFile {
  testing_support::ScratchFolder folder{"surface-bench"};
  std::string path = folder.path + "/text.txt";
  std::string bytes;
  bool ready = false;
  explicit TextFile(TextKind kind = TextKind::CrLf) : bytes(TextBytes(kind)) {
    std::FILE* out = folder.path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!out) return;
    ready = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ready = std::fclose(out) == 0 && ready;
  }
};

void LoadFileRepeatedly(benchmark::State& state, TextKind kind) {
  const TextFile file(kind);
  if (!file.ready) {
    state.SkipWithError("the text could not be written");
    return;
  }
  surface::Surface s;
  surface::InitSurface(s);
  int errors = 0;
  s.on_error = [&errors](int) { ++errors; };
  editor::EditorState ed;
  ed.file_name = file.path;
  for (auto _ : state) {
    editor::LoadFile(s, ed);
    if (errors > 0 || ed.line_count != bench::kTextLines) {
      state.SkipWithError("the text did not load whole");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

void BM_EditorLoadFile(benchmark::State& state) { LoadFileRepeatedly(state, TextKind::CrLf); }
BENCHMARK(BM_EditorLoadFile)->Unit(benchmark::kMicrosecond);

// The same text with LF line ends alone: no line holds a CR to be found.
void BM_EditorLoadFileWithLfEnds(benchmark::State& state) { LoadFileRepeatedly(state, TextKind::Lf); }
BENCHMARK(BM_EditorLoadFileWithLfEnds)->Unit(benchmark::kMicrosecond);

// The same text in UTF-8, converted to code page 437 as it loads.
void BM_EditorLoadUtf8File(benchmark::State& state) { LoadFileRepeatedly(state, TextKind::Utf8Lf); }
BENCHMARK(BM_EditorLoadUtf8File)->Unit(benchmark::kMicrosecond);

// The reference: open, one read(2) of the whole file, close.
void BM_ReadTextFileWhole(benchmark::State& state) {
  const TextFile file;
  if (!file.ready) {
    state.SkipWithError("the text could not be written");
    return;
  }
  std::vector<char> got(file.bytes.size() + 1);
  for (auto _ : state) {
    const int fd = open(file.path.c_str(), O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : read(fd, got.data(), got.size());
    if (fd >= 0) close(fd);
    if (n != static_cast<ssize_t>(file.bytes.size())) {
      state.SkipWithError("the text did not read whole");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_ReadTextFileWhole)->Unit(benchmark::kMicrosecond);

// A load of the long text over another text of as many full lines, taken back
// and given again: the largest step the editor's history holds.
void BM_EditorUndoRedoOfALoad(benchmark::State& state) {
  const TextFile file;
  if (!file.ready) {
    state.SkipWithError("the text could not be written");
    return;
  }
  surface::Surface s;
  surface::InitSurface(s);
  editor::EditorState ed;
  for (int i = 1; i <= bench::kTextLines; ++i) ed.buffer.text[static_cast<size_t>(i)].assign(80, 'x');
  ed.line_count = bench::kTextLines;
  const editor::TextSnapshot before = editor::TakeSnapshot(ed, true);
  ed.file_name = file.path;
  editor::LoadFile(s, ed);
  editor::RecordFileChange(ed, before);
  for (auto _ : state) {
    editor::TextPlace place;
    if (!editor::UndoStep(ed, place) || !editor::RedoStep(ed, place)) {
      state.SkipWithError("the load is not in the history");
      break;
    }
  }
}
BENCHMARK(BM_EditorUndoRedoOfALoad)->Unit(benchmark::kMicrosecond);

// The reference: one copy of the buffer's lines.
void BM_CopyEditorBuffer(benchmark::State& state) {
  editor::EditorState ed;
  for (auto _ : state) {
    std::vector<std::string> copy = ed.buffer.text;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyEditorBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
