// Kept apart from the other front-end files: the X headers define macros
// (None, Bool, Status) that would clash with ordinary names.
#include "surface/sdl/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace surface {

bool OnXWithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  // A running manager names a child window of the root it made for the purpose.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return true;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
          Success ||
      !data || count != 1) {
    if (data) XFree(data);
    return true;
  }
  const Window named = *reinterpret_cast<Window*>(data);
  XFree(data);
  // A manager that has gone leaves the name behind, but not its window.
  Window parent = 0, ignored = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  bool alive = false;
  if (XQueryTree(display, root, &ignored, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !alive; ++i) alive = children[i] == named;
    if (children) XFree(children);
  }
  return !alive;
}

int WaitForXEvents(SDL_Window* window, int timeout_ms) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  Display* display = info.info.x11.display;
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return 1;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, timeout_ms) > 0 ? 1 : 0;
}

namespace {
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

void IgnoreXRequestErrors() { XSetErrorHandler(IgnoreXError); }

}  // namespace surface
