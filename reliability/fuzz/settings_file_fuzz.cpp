// The editor's rondely.cnf reader: the input is the file, then the settings
// read are saved and read back.
#include <string>

#include "editor/settings_file.h"
#include "reliability/fuzz/fuzz_target.h"
#include "surface/surface.h"

using fuzzing::Require;

namespace {

bool SameSettings(const editor::EditorSettings& a, const editor::EditorSettings& b) {
  return a.menu_fg == b.menu_fg && a.menu_bg == b.menu_bg && a.text_fg == b.text_fg && a.text_bg == b.text_bg &&
         a.insert_mode == b.insert_mode && a.line_drawing == b.line_drawing && a.screen_rows == b.screen_rows;
}

bool IsColour(int value) { return value >= 0 && value <= 15; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterPrivateFolder("fuzz-rondely-cnf");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteInputFile(editor::kSettingsFileName, std::string_view(reinterpret_cast<const char*>(data), size));
  // The reader shows nothing, so the surface needs no display pages: only
  // the error handler, and setting up pages would take most of each run.
  surface::Surface s;
  int errors = 0;
  s.on_error = [&errors](int) { ++errors; };

  editor::EditorSettings read;
  editor::LoadSettings(s, read);
  Require(errors == 0, "nothing in rondely.cnf reaches the program's error handler");
  Require(IsColour(read.menu_fg) && IsColour(read.menu_bg) && IsColour(read.text_fg) && IsColour(read.text_bg),
          "every colour is one a display has");
  Require(read.line_drawing == "Y" || read.line_drawing == "N", "line drawing is Y or N");
  Require(read.screen_rows == 25 || read.screen_rows == 43, "the screen has 25 or 43 rows");

  editor::SaveSettings(s, read);
  editor::EditorSettings back;
  editor::LoadSettings(s, back);
  Require(errors == 0, "saving and reading back give no error");
  Require(SameSettings(read, back), "settings saved read back the same");
  return 0;
}
