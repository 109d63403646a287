// What only X can tell about the window. On X, SDL takes a full-screen
// request as granted even when no window manager runs to grant it.
#pragma once

struct SDL_Window;

namespace surface {

// True when the window is on X and no window manager runs on its display.
bool OnXWithoutWindowManager(SDL_Window* window);

// From now on X's complaints about requests (such as a wake-up SDL sends to a
// window already gone while it closes) no longer end the program: for the
// window's teardown as the program ends.
void IgnoreXRequestErrors();

}  // namespace surface
