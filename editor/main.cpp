// Minimal program until the editor lands: shows an empty text screen.
#include "surface/frontend.h"
#include "surface/surface.h"

int main(int argc, char** argv) {
  surface::Options options = surface::ParseOptions(argc, argv, "rondely", "[FILE]");
  surface::Surface s;
  surface::StartSurface(s, options, "RONDELY");
  surface::SetTextGrid(s, 80, 25);
  surface::WaitKeys(s);
  surface::EndProgram(s, 0);
}
