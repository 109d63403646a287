// Starting the surface with the front end the options ask for.
#include "launch/start_surface.h"

#include <cstdio>
#include <cstdlib>

#include "surface/headless/headless.h"
#include "surface/sdl/sdl_frontend.h"

namespace launch {

namespace {

[[noreturn]] void FailStart(const char* title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title, message.c_str());
  std::exit(1);
}

}  // namespace

void StartSurface(surface::Surface& s, const surface::Options& options, const char* title) {
  surface::InitSurface(s);
  if (!options.printer.empty()) surface::SetPrinterDestination(s, options.printer);
  std::string error;
  if (options.frontend == "headless") {
    surface::HeadlessConfig config;
    if (!surface::LoadHeadlessConfig(options, config, error)) {
      // "SCRIPT:LINE: message" stands alone, as compilers print it, so editors can jump to it.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    surface::AttachHeadless(s, std::move(config));
    return;
  }
  if (options.frontend == "sdl" || surface::SdlDisplayAvailable()) {
    if (!surface::AttachSdl(s, options, title, error)) FailStart(title, error);
    return;
  }
  FailStart(title, "no display to open a window on; run with --frontend=headless (and --keys=SCRIPT)");
}

}  // namespace launch
