// What only X can tell about the window. On X, SDL takes a full-screen
// request as granted even when no window manager runs to grant it.
#pragma once

struct SDL_Window;

namespace surface {

// True when the window is on X and no window manager runs on its display.
bool OnXWithoutWindowManager(SDL_Window* window);

// Waits at most `timeout_ms` for X events of the window's display, reading
// none: 1 when some wait (in Xlib's queue or on the connection), 0 when none
// came, -1 when the window is not on X. Requests not yet sent go first.
int WaitForXEvents(SDL_Window* window, int timeout_ms);

// From now on X's complaints about requests (a focus or grab refused while the
// window manager takes the window in, a wake-up SDL sends to a window already
// gone while it closes) no longer end the program. Installed before the first
// window request; the request simply has no effect.
void IgnoreXRequestErrors();

}  // namespace surface
