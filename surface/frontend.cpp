// Placeholder: replaced by the real option parser and front-end choice.
#include "surface/frontend.h"

#include "surface/headless/headless.h"
#include "surface/surface.h"

namespace surface {

Options ParseOptions(int argc, char** argv, const char*, const char*) {
  Options o;
  o.frontend = "headless";
  for (int i = 1; i < argc; ++i) {
    if (!o.argument.empty()) o.argument += ' ';
    o.argument += argv[i];
  }
  return o;
}

void StartSurface(Surface& s, const Options& options, const char*) {
  InitSurface(s);
  SetPrinterDestination(s, options.printer);
  AttachHeadless(s, HeadlessConfig{});
}

}  // namespace surface
