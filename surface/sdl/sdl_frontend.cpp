// Placeholder bodies: replaced by the real SDL window.
#include "surface/sdl/sdl_frontend.h"

namespace surface {

bool SdlDisplayAvailable() { return false; }
bool AttachSdl(Surface&, const Options&, const char*, std::string& error) {
  error = "no SDL front end yet";
  return false;
}

}  // namespace surface
