// RONDELY: a full-screen editor for plain text files of up to 1600 lines.
#include "editor/editing_screen.h"
#include "editor/editor_state.h"
#include "editor/main_menu.h"
#include "editor/startup.h"
#include "launch/start_surface.h"
#include "surface/cp437.h"
#include "surface/options.h"
#include "surface/surface.h"

int main(int argc, char** argv) {
  surface::Options options = surface::ParseOptions(argc, argv, "rondely", "[FILE]");
  surface::Surface s;
  launch::StartSurface(s, options, "RONDELY");
  editor::EditorState ed;
  ed.encoding_choice = editor::EncodingChoiceNamed(options.encoding);
  // The command line comes in the system's encoding; the editor's names are code page 437.
  if (editor::StartEditor(s, ed, surface::Utf8NameToCp437(options.argument))) {
    editor::EditingScreen(s, ed, true);
  }
  editor::MainMenu(s, ed);
}
