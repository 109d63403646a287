// Starting the surface with the front end the options ask for.
#include "surface/frontend.h"

#include <cstdio>
#include <cstdlib>

#include "surface/headless/headless.h"
#include "surface/sdl/sdl_frontend.h"
#include "surface/surface.h"

namespace surface {

namespace {

[[noreturn]] void FailStart(const char* title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title, message.c_str());
  std::exit(1);
}

}  // namespace

void StartSurface(Surface& s, const Options& options, const char* title) {
  InitSurface(s);
  if (!options.printer.empty()) SetPrinterDestination(s, options.printer);
  std::string error;
  if (options.frontend == "headless") {
    HeadlessConfig config;
    if (!LoadHeadlessConfig(options, config, error)) {
      // "SCRIPT:LINE: message" stands alone, as compilers print it, so editors can jump to it.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    AttachHeadless(s, std::move(config));
    return;
  }
  if (options.frontend == "sdl" || SdlDisplayAvailable()) {
    if (!AttachSdl(s, options, title, error)) FailStart(title, error);
    return;
  }
  FailStart(title, "no display to open a window on; run with --frontend=headless (and --keys=SCRIPT)");
}

}  // namespace surface
