// Starting a program's surface with the front end its options ask for. This
// sits above the surface and its front ends: it is the one place that knows
// every front end. The window front end is a module loaded only when a
// window is wanted.
#pragma once

#include "surface/options.h"
#include "surface/surface.h"

namespace launch {

// Initialises the surface and attaches the chosen front end. On failure
// (a bad key script, no display, no window module) prints one clear line and
// exits with status 1.
void StartSurface(surface::Surface& s, const surface::Options& options, const char* title);

}  // namespace launch
