// Starting a program's surface in a web page: the web front end is the only
// one there, so the options choose nothing but the printer.
#include <sys/stat.h>

#include "launch/start_surface.h"
#include "surface/web/web_frontend.h"

namespace launch {

void StartSurface(surface::Surface& s, const surface::Options& options, const char* /*title*/) {
  // The page's file system starts with a mask that leaves new files no
  // permissions at all; a user's usual mask lets them be read back.
  umask(022);
  surface::InitSurface(s);
  if (!options.printer.empty()) surface::SetPrinterDestination(s, options.printer);
  surface::AttachWeb(s, options);
}

}  // namespace launch
