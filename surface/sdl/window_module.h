// The window front end as a module the launcher loads at run time, only when
// a window is wanted, so that a program run without one never loads the
// window and sound libraries. This header names what the two share; it
// includes nothing of SDL.
#pragma once

#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

// The entry point the launcher looks up in the module.
constexpr const char* kWindowModuleEntry = "kalmoth_rondely_attach_window";

// Opens the window and attaches it to the surface. Returns null when the
// window is open, else one line saying why it could not be, allocated with
// malloc for the caller to free.
using AttachWindowEntry = char* (*)(Surface* s, const Options* options, const char* title);

}  // namespace surface
