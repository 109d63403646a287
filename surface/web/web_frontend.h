// The web front end: the surface shown on a page's canvas (640 x 350, one
// canvas pixel a surface pixel; the page scales it to the 4:3 shape), keys
// from the page's keyboard events through the window's key table, time and
// pauses through the browser's event loop (the program's blocking waits
// yield to it, built with Asyncify), and the speaker through Web Audio.
// Built only by the web build (make web), with Emscripten.
#pragma once

#include "surface/options.h"
#include "surface/surface.h"

namespace surface {

// Attaches the front end to the page's canvas (Module.canvas) and keyboard.
void AttachWeb(Surface& s, const Options& options);

// The DOM KeyboardEvent.code of a key as the key table's scancode;
// SDL_SCANCODE_UNKNOWN (0) for a key the PC keyboard does not have.
int ScancodeOfDomCode(std::string_view code);

}  // namespace surface
