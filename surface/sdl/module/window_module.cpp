// The one function the window module exports; everything else it defines
// stays local (window_module.map), and the surface it calls is the program's
// own, exported to it (see launch/), so a process holds one surface.
#include "surface/sdl/window_module.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "surface/sdl/sdl_frontend.h"

extern "C" char* kalmoth_rondely_attach_window(surface::Surface* s, const surface::Options* options,
                                               const char* title) {
  std::string error;
  if (surface::AttachSdl(*s, *options, title, error)) return nullptr;
  return strdup(error.c_str());
}

// The launcher finds the entry by the name and type it shares with this module.
static_assert(std::string_view(surface::kWindowModuleEntry) == "kalmoth_rondely_attach_window");
static_assert(std::is_same_v<decltype(&kalmoth_rondely_attach_window), surface::AttachWindowEntry>);
