// The editor's load of a text file into its buffer: the input is the file,
// loaded with the editor's own error handler on a keyboard that answers
// every question with Space.
#include <string>

#include "editor/editor_state.h"
#include "editor/error_handler.h"
#include "editor/text_files.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-text-file");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteInputFile("FUZZ.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  surface::Surface s;
  surface::InitSurface(s);
  // The "too many lines" notice and the error message each wait for a key.
  s.front_end.wait = [](surface::Surface& surf, double) { surf.keys.push_back(" "); };
  editor::EditorState ed;
  editor::InstallErrorHandler(s, ed);
  ed.file_name = "FUZZ.TXT";

  editor::LoadFile(s, ed);
  Require(ed.file_error == 0, "a load leaves the file-error flag clear");
  Require(ed.line_count >= 0 && ed.line_count <= editor::kLoadLimit + 1, "a load stops at the line limit");
  Require(ed.buffer.text.size() == editor::kBufferLines + 1, "the buffer keeps its size");
  const std::string blank(editor::kLineWidth, ' ');
  for (size_t i = 1; i < ed.buffer.text.size(); ++i) {
    const std::string& line = ed.buffer.text[i];
    if (static_cast<int>(i) > ed.line_count) {
      Require(line == blank, "lines past the text are blank");
      continue;
    }
    Require(line.size() == editor::kLineWidth, "every buffer line is 80 characters");
    Require(line.find_first_of("\t\f\x1B") == std::string::npos, "tabs, form feeds and escapes are converted");
  }
  return 0;
}
