// Starting the surface with the front end the options ask for.
#include "launch/start_surface.h"

#include <csignal>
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
  // A file-size limit must fail the write that meets it, which the file layer
  // reports and survives, instead of killing the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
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
