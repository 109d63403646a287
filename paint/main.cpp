// KALMOTH, the paint program: start-up, then the command loop over the
// quick-command table until quit.
#include "launch/start_surface.h"
#include "paint/core/command_loop.h"
#include "paint/core/paint_state.h"
#include "paint/core/startup.h"
#include "paint/quick_commands.h"
#include "surface/options.h"
#include "surface/surface.h"

int main(int argc, char** argv) {
  const surface::Options options = surface::ParseOptions(argc, argv, "kalmoth", "[MACRO]");
  surface::Surface s;
  launch::StartSurface(s, options, "KALMOTH");
  paint::PaintState p;
  paint::StartUp(s, p, options.argument);
  paint::CommandLoop(s, p, paint::QuickCommands());
}
