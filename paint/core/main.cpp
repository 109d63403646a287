// Minimal program until the paint program lands: shows an empty graphics page.
#include "surface/frontend.h"
#include "surface/surface.h"

int main(int argc, char** argv) {
  surface::Options options = surface::ParseOptions(argc, argv, "kalmoth", "[MACRO]");
  surface::Surface s;
  surface::StartSurface(s, options, "KALMOTH");
  surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
  surface::SetTextGrid(s, 80, 43);
  surface::WaitKeys(s);
  surface::EndProgram(s, 0);
}
