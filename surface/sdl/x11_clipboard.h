// The desktop's clipboard on X (and XWayland): the CLIPBOARD selection,
// owned from a window of its own that no focus change touches, answered from
// the window's event loop, with TARGETS and incremental (INCR) transfers for
// large contents. Kept apart like x11_window.cpp, for the X headers' macros.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "surface/surface.h"

struct SDL_Window;

namespace surface {

struct X11Clipboard;
struct X11ClipboardCloser {
  void operator()(X11Clipboard* clipboard) const;
};
using X11ClipboardHandle = std::unique_ptr<X11Clipboard, X11ClipboardCloser>;

// The clipboard of the window's X display; null when the window is not on X
// (or its window cannot be made). Until it is closed it takes X's events as
// SDL reads them (SDL's event filter, which it holds), so they are answered
// whenever SDL's events are taken in; they never reach SDL's queue.
X11ClipboardHandle OpenX11Clipboard(SDL_Window* window);

// Makes `bytes` the CLIPBOARD's content of `type` (a MIME type; UTF-8 text is
// offered as UTF8_STRING too). False when the X server gave ownership to another.
bool PutOnX11Clipboard(X11Clipboard& clipboard, const std::string& type, std::vector<uint8_t> bytes);

// The CLIPBOARD's content of `type` into `bytes`. `wait_events(ms)` must let at
// most `ms` milliseconds pass taking in the window's events (which come back
// through TakeX11ClipboardEvent). An owner silent for `answer_ms` at any step
// gives TimedOut; content over 64 MB gives NoneThere.
DesktopTake TakeFromX11Clipboard(X11Clipboard& clipboard, const std::string& type, std::vector<uint8_t>& bytes,
                                 int answer_ms, const std::function<void(int ms)>& wait_events);

}  // namespace surface
