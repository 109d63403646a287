// The SDL2 window: display, keyboard and sound as a person uses them.
#pragma once

#include <string>

#include "surface/frontend.h"
#include "surface/surface.h"

namespace surface {

// True when a display can be opened.
bool SdlDisplayAvailable();
// Opens the window and attaches the front end; false with a message when it cannot.
bool AttachSdl(Surface& s, const Options& options, const char* title, std::string& error);

}  // namespace surface
