// What the window tests ask of the X server directly: close requests as a
// window manager sends them, whether a manager runs, the frame it draws, the
// focus, and the pixels the window really shows.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace sdl_test {

namespace {

// One connection per question: the tests ask rarely and from one thread.
struct Connection {
  // Null when the server can't be reached, so callers test it before asking anything.
  Display* display = XOpenDisplay(nullptr);
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

// The first `count` longs of a window's property; empty when it has none.
std::vector<long> LongProperty(Display* display, Window window, const char* name, Atom type, long count) {
  std::vector<long> values;
  // True asks only for an atom that already exists. A name the server has never seen gives 0, and
  // then no window can have the property.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return values;
  Atom actual = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atom, 0, count, False, type, &actual, &format, &n, &after, &data) ==
          Success &&
      data && format == 32) {
    // Xlib hands over 32-bit property items as an array of C longs, even where a long has 64 bits,
    // so they are read as longs and not as int32_t.
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + n);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

bool SendCloseRequest(unsigned long window) {
  Connection x;
  if (!x.display) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window. Closing the
  // connection on return flushes the request to the server. The result says that the event was
  // sent, not that the window acted on it.
  return XSendEvent(x.display, window, False, NoEventMask, &ev) != 0;
}

bool WindowManagerRunning() {
  Connection x;
  return x.display &&
         LongProperty(x.display, DefaultRootWindow(x.display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

// The property lists left, right, top, bottom in that order. On false the four outputs are left as
// they were.
bool FrameExtents(unsigned long window, int& left, int& right, int& top, int& bottom) {
  Connection x;
  if (!x.display) return false;
  const std::vector<long> e = LongProperty(x.display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (e.size() != 4) return false;
  left = static_cast<int>(e[0]);
  right = static_cast<int>(e[1]);
  top = static_cast<int>(e[2]);
  bottom = static_cast<int>(e[3]);
  return true;
}

unsigned long FocusedWindow() {
  Connection x;
  if (!x.display) return 0;
  Window focus = 0;
  int revert = 0;
  // The answer may also be None (0) or PointerRoot (1), which are not windows.
  XGetInputFocus(x.display, &focus, &revert);
  return focus;
}

bool WindowPlace(unsigned long window, int& x, int& y, int& w, int& h) {
  Connection c;
  if (!c.display) return false;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(c.display, window, &a)) return false;
  Window child = 0;
  // The position in the attributes is relative to the parent, which may be a manager's frame, so
  // the window's own corner 0,0 is translated to root coordinates instead.
  XTranslateCoordinates(c.display, window, a.root, 0, 0, &x, &y, &child);
  w = a.width;
  h = a.height;
  return true;
}

bool ReadWindowPixels(unsigned long window, int& w, int& h, std::vector<uint32_t>& rgb) {
  Connection x;
  if (!x.display) return false;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(x.display, window, &a)) return false;
  // The window must be viewable, and its area must lie within the screen, or the server answers
  // with an error instead of an image.
  XImage* image = XGetImage(x.display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  w = a.width;
  h = a.height;
  rgb.resize(static_cast<size_t>(w) * h);
  for (int yy = 0; yy < h; ++yy) {
    // Keeps the low 24 bits, so that unused high bits of a 32-bit pixel don't upset comparisons
    // with 0xRRGGBB values.
    for (int xx = 0; xx < w; ++xx) rgb[static_cast<size_t>(yy) * w + xx] = XGetPixel(image, xx, yy) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return true;
}

}  // namespace sdl_test
