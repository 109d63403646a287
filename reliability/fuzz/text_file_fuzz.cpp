// The editor's load of a text file into its buffer, in each encoding a user
// may ask for: the input is the file, loaded with the editor's own error
// handler on a keyboard that answers every question with Space. What loads is
// saved and loaded again in the form it came in, which must give the same
// buffer.
#include <string>

#include "editor/editor_state.h"
#include "editor/error_handler.h"
#include "editor/text_files.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

namespace {

// A surface whose messages are each answered with one key.
void StartSurface(surface::Surface& s) {
  surface::InitSurface(s);
  s.front_end.wait = [](surface::Surface& surf, double) { surf.keys.push_back(" "); };
}

void CheckBuffer(const editor::EditorState& ed) {
  Require(ed.file_error == editor::FileError::None, "a load leaves the file-error flag clear");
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
    // In UTF-8 these codes are the pictures ○ ♀ ←, which a file may hold.
    if (ed.text_form.encoding == editor::TextEncoding::Cp437)
      Require(line.find_first_of("\t\f\x1B") == std::string::npos, "tabs, form feeds and escapes are converted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-text-file");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteInputFile("FUZZ.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  for (const editor::EncodingChoice choice :
       {editor::EncodingChoice::Guess, editor::EncodingChoice::Cp437, editor::EncodingChoice::Utf8}) {
    surface::Surface s;
    StartSurface(s);
    editor::EditorState ed;
    editor::InstallErrorHandler(s, ed);
    ed.encoding_choice = choice;
    // A text of its own, not yet saved, which a refused load must leave as it is.
    const std::string before = std::string(editor::kLineWidth - 1, '\x01') + "\xFF";
    ed.buffer.text[1] = before;
    ed.line_count = 1;
    ed.file_name = "FUZZ.TXT";

    editor::LoadFile(s, ed);
    CheckBuffer(ed);
    if (editor::HoldsUnsavedText(ed)) {
      Require(ed.line_count == 1 && ed.buffer.text[1] == before, "a refused load keeps the text");
      continue;
    }
    if (ed.line_count == 0) continue;

    editor::WriteTextFile(s, ed, "SAVED.TXT", false);
    Require(ed.file_error == editor::FileError::None && !editor::HoldsUnsavedText(ed), "the loaded text is saved");
    surface::Surface again_surface;
    StartSurface(again_surface);
    editor::EditorState again;
    editor::InstallErrorHandler(again_surface, again);
    again.encoding_choice = ed.text_form.encoding == editor::TextEncoding::Utf8 ? editor::EncodingChoice::Utf8
                                                                                : editor::EncodingChoice::Cp437;
    again.file_name = "SAVED.TXT";
    editor::LoadFile(again_surface, again);
    CheckBuffer(again);
    Require(again.buffer.text == ed.buffer.text, "what was saved loads as the same buffer");
  }
  return 0;
}
