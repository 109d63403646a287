// KALMOTH, the paint program: start-up, then the command loop over the
// quick-command table until quit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "launch/start_surface.h"
#include "paint/core/command_loop.h"
#include "paint/core/screen_text.h"
#include "paint/core/startup.h"
#include "paint/fill/pattern_set.h"
#include "paint/paint_state.h"
#include "paint/quick_commands.h"
#include "paint/work_recovery.h"
#include "surface/cp437.h"
#include "surface/options.h"
#include "surface/surface.h"
#include "surface/user_folders.h"

namespace {

// A macro named on the command line that is not there would play as nothing;
// say so before the screen takes over.
void RequireMacroFile(const std::string& argument) {
  const std::string name = paint::WithoutBlanks(argument);
  if (name.empty() || surface::FileExists(name)) return;
  std::fprintf(stderr, "kalmoth: no macro file %s\n", name.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const surface::Options options = surface::ParseOptions(argc, argv, "kalmoth", "[MACRO]");
  // The command line comes in the system's encoding; the program's names are code page 437.
  const std::string macro = surface::Utf8NameToCp437(options.argument);
  RequireMacroFile(macro);
  surface::Surface s;
  launch::StartSurface(s, options, "KALMOTH");
  paint::PaintState p;
  // Read first, before start-up installs the error handler, as it always was.
  p.pattern_file = surface::SettingsFilePlace(s, paint::kPatternFileName);
  paint::LoadPatternFile(s, p.patterns, p.pattern_file);
  // Work a run cut off left behind is offered before anything else.
  const auto recovered = paint::AskToRecoverPicture(s);
  paint::StartUp(s, p, macro);
  paint::KeepPaintWork(s, p);
  if (recovered) paint::RestoreRecoveredPicture(s, p, *recovered);
  paint::CommandLoop(s, p, p, paint::QuickCommands());
}
