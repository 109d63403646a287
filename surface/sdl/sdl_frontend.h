// The SDL2 window: display, keyboard and sound as a person uses them.
// Programs reach it through the window module (window_module.h), loaded only
// when a window is wanted; tests and tools link it directly.
#pragma once

#include <string>

#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

// Opens the window and attaches the front end; false with a message when it cannot.
bool AttachSdl(Surface& s, const Options& options, const char* title, std::string& error);

// Presents the display now and writes the window's picture, bars included,
// as a binary PPM. False when the SDL front end is not attached or the file
// cannot be written. For tests that check what a person sees.
bool WriteSdlFrame(Surface& s, const std::string& path);

}  // namespace surface
