#include "surface/sdl/x11_clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace surface {

namespace {

// A transfer step stays this small, so that neither side stalls on one large
// request; larger contents go incrementally.
constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kMaxTakeBytes = size_t{64} << 20;
constexpr int kWaitStepMs = 50;

uint64_t SteadyMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Requests to another client's window fail when that client has gone; such a
// failure must not end this program, as X's default handler would.
struct IgnoredErrors {
  Display* display;
  XErrorHandler before;
  explicit IgnoredErrors(Display* d) : display(d) {
    XSync(display, False);
    before = XSetErrorHandler(IgnoreError);
  }
  ~IgnoredErrors() {
    XSync(display, False);
    XSetErrorHandler(before);
  }
  IgnoredErrors(const IgnoredErrors&) = delete;
  IgnoredErrors& operator=(const IgnoredErrors&) = delete;
};

}  // namespace

// A large content going to a requestor chunk by chunk, each once it has
// deleted the one before.
struct ClipboardOutgoing {
  ::Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t sent = 0;
  bool finished = false;  // the closing empty chunk is written
};

struct X11Clipboard {
  Display* display = nullptr;
  ::Window window = 0;
  Atom clipboard = 0, targets = 0, incr = 0, utf8_string = 0, property = 0;
  // What this program owns: its type (and the X target it goes by), the bytes.
  bool owning = false;
  std::string owned_type;
  std::vector<Atom> owned_targets;
  std::shared_ptr<const std::vector<uint8_t>> owned;
  std::vector<ClipboardOutgoing> outgoing;
  // A take under way: the answer to the conversion, new values of the property.
  bool answered = false;
  Atom answer_property = 0;
  bool new_value = false;
};

namespace {

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The X targets a type goes by: UTF-8 text by its X name first.
std::vector<Atom> TargetsOf(X11Clipboard& c, const std::string& type) {
  std::vector<Atom> targets = {Intern(c.display, type.c_str())};
  if (type == "text/plain;charset=utf-8") targets.insert(targets.begin(), c.utf8_string);
  return targets;
}

void Notify(X11Clipboard& c, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = c.display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(c.display, request.requestor, False, NoEventMask, &reply);
}

// Writes the owned content (or, when large, the INCR start) to the
// requestor's property; false when the target is not one this content goes by.
bool WriteContent(X11Clipboard& c, const XSelectionRequestEvent& request, Atom property) {
  if (request.target == c.targets) {
    std::vector<Atom> offered = c.owned_targets;
    offered.insert(offered.begin(), c.targets);
    XChangeProperty(c.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
    return true;
  }
  if (std::find(c.owned_targets.begin(), c.owned_targets.end(), request.target) == c.owned_targets.end()) return false;
  const std::vector<uint8_t>& bytes = *c.owned;
  if (bytes.size() <= kChunkBytes) {
    XChangeProperty(c.display, request.requestor, property, request.target, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    return true;
  }
  // The requestor's deletions of the property tell when the next chunk may go.
  XSelectInput(c.display, request.requestor, PropertyChangeMask);
  const long size = static_cast<long>(bytes.size());
  XChangeProperty(c.display, request.requestor, property, c.incr, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  c.outgoing.push_back({request.requestor, property, request.target, c.owned, 0, false});
  return true;
}

void AnswerRequest(X11Clipboard& c, const XSelectionRequestEvent& request) {
  // Clients before the conventions of today name no property: the target serves.
  const Atom property = request.property != 0 ? request.property : request.target;
  IgnoredErrors guard(c.display);
  const bool written =
      c.owning && request.selection == c.clipboard && request.owner == c.window && WriteContent(c, request, property);
  Notify(c, request, written ? property : 0);
}

// The requestor took the last chunk: the next one, or the end.
void SendNextChunk(X11Clipboard& c, const XPropertyEvent& event) {
  for (size_t i = 0; i < c.outgoing.size(); ++i) {
    ClipboardOutgoing& out = c.outgoing[i];
    if (out.requestor != event.window || out.property != event.atom) continue;
    IgnoredErrors guard(c.display);
    if (out.finished) {
      XSelectInput(c.display, out.requestor, NoEventMask);
      c.outgoing.erase(c.outgoing.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
    const size_t n = std::min(kChunkBytes, out.bytes->size() - out.sent);
    XChangeProperty(c.display, out.requestor, out.property, out.type, 8, PropModeReplace, out.bytes->data() + out.sent,
                    static_cast<int>(n));
    out.sent += n;
    out.finished = n == 0;
    return;
  }
}

// The property's whole value, deleted once read. False when it is not there.
bool ReadProperty(X11Clipboard& c, std::vector<uint8_t>& value, Atom& type) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  value.clear();
  if (XGetWindowProperty(c.display, c.window, c.property, 0, static_cast<long>(kMaxTakeBytes / 4 + 1), True,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success) {
    return false;
  }
  if (after > 0) type = 0;  // larger than any take may be
  if (data && type != 0) {
    const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    value.assign(data, data + count * unit);
  }
  if (data) XFree(data);
  return type != 0;
}

// Lets time pass until `done` or `answer_ms` have passed; false on the time out.
bool WaitFor(int answer_ms, const std::function<void(int)>& wait_events, const std::function<bool()>& done) {
  const uint64_t give_up = SteadyMs() + static_cast<uint64_t>(answer_ms);
  while (!done()) {
    const uint64_t now = SteadyMs();
    if (now >= give_up) return false;
    wait_events(static_cast<int>(std::min<uint64_t>(give_up - now, kWaitStepMs)));
  }
  return true;
}

// One conversion of the CLIPBOARD to `target`, read whole (incrementally when
// the owner sends it so).
DesktopTake Convert(X11Clipboard& c, Atom target, std::vector<uint8_t>& bytes, int answer_ms,
                    const std::function<void(int)>& wait_events) {
  XDeleteProperty(c.display, c.window, c.property);
  c.answered = false;
  XConvertSelection(c.display, c.clipboard, target, c.property, c.window, CurrentTime);
  XFlush(c.display);
  if (!WaitFor(answer_ms, wait_events, [&] { return c.answered; })) return DesktopTake::TimedOut;
  if (c.answer_property == 0) return DesktopTake::NoneThere;
  Atom type = 0;
  c.new_value = false;
  if (!ReadProperty(c, bytes, type)) return DesktopTake::NoneThere;
  if (type != c.incr) return DesktopTake::Taken;
  bytes.clear();
  std::vector<uint8_t> chunk;
  for (;;) {
    if (!WaitFor(answer_ms, wait_events, [&] { return c.new_value; })) return DesktopTake::TimedOut;
    c.new_value = false;
    // A change that was no new value (or came before the last read) leaves nothing to read.
    if (!ReadProperty(c, chunk, type)) continue;
    if (chunk.empty()) return DesktopTake::Taken;
    if (bytes.size() + chunk.size() > kMaxTakeBytes) {
      XDeleteProperty(c.display, c.window, c.property);
      return DesktopTake::NoneThere;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
}

// One of X's events, at once (SDL reuses its message when the next event is
// read): answers requests for what this program owns and feeds a take or an
// incremental transfer under way. Other events are left alone.
void TakeEvent(X11Clipboard& c, const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = event.syswm.msg->msg.x11.event;
  switch (e.type) {
    case SelectionRequest: AnswerRequest(c, e.xselectionrequest); break;
    case SelectionClear:
      if (e.xselectionclear.window == c.window && e.xselectionclear.selection == c.clipboard) {
        c.owning = false;
        c.owned.reset();
      }
      break;
    case SelectionNotify:
      if (e.xselection.requestor == c.window) {
        c.answered = true;
        c.answer_property = e.xselection.property;
      }
      break;
    case PropertyNotify:
      if (e.xproperty.window == c.window && e.xproperty.atom == c.property) {
        c.new_value = c.new_value || e.xproperty.state == PropertyNewValue;
      } else if (e.xproperty.state == PropertyDelete) {
        SendNextChunk(c, e.xproperty);
      }
      break;
    default: break;
  }
}

// SDL hands X's events, as SDL_SYSWMEVENT, to this filter as it takes them
// in, and none is queued: SDL wakes a wait when it queues an event by sending
// the window a message of its own, which would come back as one more such
// event, and the wait would wake hundreds of times after every key.
int TakeAsTheyCome(void* clipboard, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  TakeEvent(*static_cast<X11Clipboard*>(clipboard), *event);
  return 0;
}

}  // namespace

void X11ClipboardCloser::operator()(X11Clipboard* clipboard) const {
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_SetEventFilter(nullptr, nullptr);
  if (clipboard->window) XDestroyWindow(clipboard->display, clipboard->window);
  XFlush(clipboard->display);
  delete clipboard;
}

X11ClipboardHandle OpenX11Clipboard(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  X11ClipboardHandle c(new X11Clipboard);
  c->display = info.info.x11.display;
  // A window of its own, never shown: it keeps the clipboard whatever happens
  // to the focus of the program's window.
  c->window = XCreateSimpleWindow(c->display, DefaultRootWindow(c->display), 0, 0, 1, 1, 0, 0, 0);
  if (!c->window) return nullptr;
  XSelectInput(c->display, c->window, PropertyChangeMask);
  c->clipboard = Intern(c->display, "CLIPBOARD");
  c->targets = Intern(c->display, "TARGETS");
  c->incr = Intern(c->display, "INCR");
  c->utf8_string = Intern(c->display, "UTF8_STRING");
  c->property = Intern(c->display, "KALMOTH_RONDELY_TAKE");
  SDL_SetEventFilter(TakeAsTheyCome, c.get());
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return c;
}

bool PutOnX11Clipboard(X11Clipboard& c, const std::string& type, std::vector<uint8_t> bytes) {
  XSetSelectionOwner(c.display, c.clipboard, c.window, CurrentTime);
  c.owning = XGetSelectionOwner(c.display, c.clipboard) == c.window;
  if (!c.owning) return false;
  c.owned_type = type;
  c.owned_targets = TargetsOf(c, type);
  c.owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return true;
}

DesktopTake TakeFromX11Clipboard(X11Clipboard& c, const std::string& type, std::vector<uint8_t>& bytes, int answer_ms,
                                 const std::function<void(int ms)>& wait_events) {
  bytes.clear();
  const ::Window owner = XGetSelectionOwner(c.display, c.clipboard);
  if (owner == 0) return DesktopTake::NoneThere;
  // What this program owns it takes without asking itself.
  if (owner == c.window && c.owning) {
    if (c.owned_type != type) return DesktopTake::NoneThere;
    bytes = *c.owned;
    return DesktopTake::Taken;
  }
  for (const Atom target : TargetsOf(c, type)) {
    const DesktopTake took = Convert(c, target, bytes, answer_ms, wait_events);
    if (took != DesktopTake::NoneThere) return took;
  }
  return DesktopTake::NoneThere;
}

}  // namespace surface
