#include "surface/sdl/sdl_frontend.h"

#include <SDL.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "surface/desktop_clipboard.h"
#include "surface/headless/headless.h"
#include "surface/png/png_bytes.h"
#include "surface/recovery_file.h"
#include "surface/sdl/compose_cache.h"
#include "surface/sdl/key_map.h"
#include "surface/sdl/magnifier.h"
#include "surface/sdl/tone.h"
#include "surface/sdl/view_changes.h"
#include "surface/sdl/window_geometry.h"
#include "surface/sdl/window_picture.h"
#include "surface/sdl/x11_clipboard.h"
#include "surface/sdl/x11_window.h"

namespace surface {

namespace {

constexpr uint64_t kFrameMs = 16;
constexpr uint64_t kMaxFrameMs = 500;
// During long work presenting may take at most 1/40 of the time: a slow
// display gets fewer frames rather than slowing the work down.
constexpr uint64_t kPresentShare = 40;
constexpr uint64_t kBlinkHalfMs = 133;  // the cursor blinks about 4 times a second
constexpr size_t kTypeAhead = 32;       // keys kept while the program is busy
constexpr size_t kMaxBands = 8;         // changed places shown apart before one rectangle takes them all
constexpr double kTicksPerSecond = 18.2;
constexpr double kMaxToneTicks = 65535;  // the longest tone the speaker call takes
constexpr double kMaxWaitSeconds = 1e7;
constexpr int kMaxWindowSide = 16384;
constexpr uint64_t kFrameWaitMs = 300;  // how long a window manager may take to tell its frame
// Work that polls for keys between small steps (a dump's Esc after every
// column) asks the window at most this often: asking costs more than a step.
constexpr uint64_t kPollMs = 3;
constexpr uint64_t kTitleNoticeMs = 4000;  // how long the title tells where a screenshot went
constexpr const char* kHeadlessHint = "; run with --frontend=headless (and --keys=SCRIPT)";

struct SdlState {
  bool video = false;
  SDL_Window* window = nullptr;
  std::string title;
  std::string shown_title_note;
  bool square_pixels = false;
  // Full screen without a window manager: the window covers the screen, and
  // its place and size before are restored after.
  bool covering_screen = false;
  SDL_Rect windowed{};
  // The window's picture, drawn straight into the window's own surface
  // (`target`, whose pixels it holds) where that keeps pixels as the picture
  // does; else in memory, with a surface wrapping it to copy its changed
  // rectangles from.
  WindowPicture picture;
  SDL_Surface* target = nullptr;
  void* target_pixels = nullptr;
  SDL_Surface* picture_surface = nullptr;
  ShownView view;                // what the picture shows of the surface
  std::vector<uint32_t> canvas;  // that as 640 x 350 pixels
  std::vector<SDL_Rect> changed;
  // What the window shows, so an unchanged frame is not presented again.
  uint64_t shown_generation = 0;
  bool shown_cursor = false;
  bool whole = true;  // the next present redraws and shows the whole picture
  uint64_t next_frame_ms = 0;
  uint64_t frame_interval_ms = kFrameMs;
  KeyDecoder keys;
  ToneAudio audio;
  std::vector<SDL_Event> batch;
  std::vector<KeyString> typed;
  uint64_t next_poll_ms = 0;
  Magnifier magnifier;
  // The left button went down on the canvas (in the magnifier's panel when
  // `drag_in_panel`): its moves go to the program until it is let go, and
  // the panel holds still meanwhile, so that the pointer keeps its pixel.
  bool dragging = false;
  bool drag_in_panel = false;
  int last_drag_x = -1, last_drag_y = -1;
  uint64_t title_reset_ms = 0;  // when the title stops telling of a screenshot
  // The desktop's clipboard on X; null elsewhere, where SDL's text clipboard serves.
  X11ClipboardHandle clipboard;
  std::thread prefault;  // makes the window surface's pages (PrefaultWindowSurface)

  SdlState() = default;
  SdlState(const SdlState&) = delete;
  SdlState& operator=(const SdlState&) = delete;
  ~SdlState();
};

void TearDown(SdlState& st) {
  if (st.prefault.joinable()) st.prefault.join();
  CloseToneAudio(st.audio);
  st.clipboard.reset();
  if (st.picture_surface) SDL_FreeSurface(st.picture_surface);
  if (st.window) SDL_DestroyWindow(st.window);
  st.picture_surface = nullptr;
  st.window = nullptr;
  if (st.video) SDL_Quit();
  st.video = false;
}

SdlState::~SdlState() { TearDown(*this); }

// Milliseconds of a steady clock. Asked at every drawing operation, so it
// must be cheap: the coarse monotonic clock is read without a system call and
// faster than the precise one; its few milliseconds of grain do not matter here.
uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// The blink phase only matters while a text cursor is shown.
bool CursorOn(const Surface& s, uint64_t now_ms) {
  if (s.mode != Mode::Text || !s.cursor_visible) return false;
  return (now_ms / kBlinkHalfMs) % 2 == 0;
}

bool Blinking(const Surface& s) { return s.mode == Mode::Text && s.cursor_visible; }

// Sizes the picture to the window's surface `target`; the next present draws it whole.
bool ResizePicture(SdlState& st, SDL_Surface* target) {
  if (st.picture_surface) SDL_FreeSurface(st.picture_surface);
  st.picture_surface = nullptr;
  const int w = target->w, h = target->h;
  // Drawn where the window takes its pixels from, a frame needs no copying
  // and the picture no memory of its own.
  const bool direct =
      target->format->format == SDL_PIXELFORMAT_RGB888 && target->pitch % 4 == 0 && !SDL_MUSTLOCK(target);
  if (direct) {
    DrawPictureInto(st.picture, static_cast<uint32_t*>(target->pixels), static_cast<size_t>(target->pitch / 4));
  } else if (st.picture.external) {
    DrawPictureInto(st.picture, nullptr, 0);
  }
  SetPictureSize(st.picture, w, h, st.square_pixels, CanvasRoom(st.magnifier, w, h, st.square_pixels));
  PlaceMagnifierPanel(st.magnifier, w, h, st.square_pixels);
  st.target = target;
  st.target_pixels = target->pixels;
  st.whole = true;
  if (w <= 0 || h <= 0) return false;
  if (direct) return true;
  st.picture_surface =
      SDL_CreateRGBSurfaceWithFormatFrom(st.picture.pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
  return st.picture_surface != nullptr;
}

// The canvas point the magnifier follows: the text cursor where one shows,
// else the point the program names, else the middle.
void FocusPoint(const Surface& s, int& x, int& y) {
  if (s.mode == Mode::Text && s.cursor_visible) {
    const int cell_h = s.rows == 43 ? 8 : 14, cell_w = s.cols == 40 ? 16 : 8;
    x = (s.col - 1) * cell_w + cell_w / 2;
    y = (s.row - 1) * cell_h + cell_h / 2;
  } else if (s.focus_x >= 0 && s.focus_y >= 0) {
    x = s.focus_x;
    y = s.focus_y;
  } else {
    x = kWidth / 2;
    y = kHeight / 2;
  }
}

// The program's name and its note (e.g. the text's form) in the title.
void ShowTitle(SdlState& st, const Surface& s) {
  st.shown_title_note = s.title_note;
  SDL_SetWindowTitle(st.window, (s.title_note.empty() ? st.title : st.title + " - " + s.title_note).c_str());
}

// Shows the surface when it changed. Only the cells or pixel rows that differ
// from what the window shows are rendered, scaled and handed to the window,
// so a blinking cursor or a typed key costs the pixels of a cell or two.
void Present(SdlState& st, Surface& s) {
  if (!st.window) return;
  const uint64_t start = SDL_GetPerformanceCounter();
  const uint64_t now_ms = NowMs();
  // A screenshot's notice holds the title until its time is up.
  if (st.title_reset_ms != 0 && now_ms >= st.title_reset_ms) {
    st.title_reset_ms = 0;
    ShowTitle(st, s);
  }
  if (st.title_reset_ms == 0 && s.title_note != st.shown_title_note) ShowTitle(st, s);
  const bool cursor = CursorOn(s, now_ms);
  if (!st.whole && st.shown_generation == s.generation && st.shown_cursor == cursor) {
    st.next_frame_ms = now_ms + kFrameMs;
    return;
  }
  SDL_Surface* target = SDL_GetWindowSurface(st.window);
  if (!target) return;
  // A surface of its own, even at the size before, holds none of the picture.
  const bool drawable = st.picture.external || st.picture_surface;
  if ((target != st.target || target->pixels != st.target_pixels || target->w != st.picture.w ||
       target->h != st.picture.h || !drawable) &&
      !ResizePicture(st, target)) {
    return;
  }
  bool all_changed = false;
  const std::vector<ChangedBand> bands = TakeChanges(st.view, s, cursor, kMaxBands, all_changed);
  st.changed.clear();
  if (st.whole || all_changed) {
    RenderVisible(s, st.canvas, cursor);
    ClearOutsideCanvas(st.picture);
    ForgetDrawnRows(st.picture);
    DrawCanvasRegion(st.picture, st.canvas.data(), 0, 0, kWidth - 1, kHeight - 1);
    st.changed.push_back({0, 0, st.picture.w, st.picture.h});
  } else {
    for (const ChangedBand& band : bands) {
      RenderVisibleRows(s, st.canvas, cursor, band.top, band.bottom);
      const CanvasRect r = DrawCanvasRegion(st.picture, st.canvas.data(), band.left, band.top, band.right, band.bottom);
      if (r.w > 0 && r.h > 0) st.changed.push_back({r.x, r.y, r.w, r.h});
    }
  }
  if (st.magnifier.on) {
    int fx = 0, fy = 0;
    FocusPoint(s, fx, fy);
    const bool moved = !(st.dragging && st.drag_in_panel) && CentreMagnifier(st.magnifier, fx, fy);
    if (moved || !st.changed.empty()) {
      const CanvasRect r = DrawMagnifier(st.magnifier, st.canvas.data(), st.picture);
      if (r.w > 0 && r.h > 0) st.changed.push_back({r.x, r.y, r.w, r.h});
    }
  }
  if (!st.picture.external) {
    for (const SDL_Rect& r : st.changed) {
      SDL_Rect from = r, to = r;
      SDL_BlitSurface(st.picture_surface, &from, target, &to);
    }
  }
  if (!st.changed.empty())
    SDL_UpdateWindowSurfaceRects(st.window, st.changed.data(), static_cast<int>(st.changed.size()));
  st.shown_generation = s.generation;
  st.shown_cursor = cursor;
  st.whole = false;
  const uint64_t cost_us = (SDL_GetPerformanceCounter() - start) * 1000000 / SDL_GetPerformanceFrequency();
  st.frame_interval_ms = std::clamp<uint64_t>(cost_us * kPresentShare / 1000, kFrameMs, kMaxFrameMs);
  st.next_frame_ms = NowMs() + st.frame_interval_ms;
}

// Full screen shows the canvas by the same rule as the window. Without a
// window manager nobody would answer SDL's request on X, yet SDL would draw
// for the whole screen inside the unchanged window, cutting the canvas off:
// there the window itself moves over the whole screen, and back.
void ToggleFullScreen(SdlState& st) {
  st.whole = true;
  if (st.covering_screen) {
    SDL_SetWindowSize(st.window, st.windowed.w, st.windowed.h);
    SDL_SetWindowPosition(st.window, st.windowed.x, st.windowed.y);
    st.covering_screen = false;
    return;
  }
  const Uint32 flags = SDL_GetWindowFlags(st.window);
  if (flags & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(st.window, 0);
    return;
  }
  SDL_Rect screen{};
  if (OnXWithoutWindowManager(st.window) &&
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(st.window), 0), &screen) == 0) {
    SDL_GetWindowPosition(st.window, &st.windowed.x, &st.windowed.y);
    SDL_GetWindowSize(st.window, &st.windowed.w, &st.windowed.h);
    SDL_SetWindowPosition(st.window, screen.x, screen.y);
    SDL_SetWindowSize(st.window, screen.w, screen.h);
    st.covering_screen = true;
    return;
  }
  SDL_SetWindowFullscreen(st.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Asks whether to close without saving; true for Close. A dialogue that
// cannot be shown counts as Cancel: work is never dropped unasked.
bool ConfirmClose(SdlState& st) {
  // The dialogue needs the keyboard the window holds.
  const bool grabbed = SDL_GetWindowKeyboardGrab(st.window) == SDL_TRUE;
  if (grabbed) SDL_SetWindowKeyboardGrab(st.window, SDL_FALSE);
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Close"},
  };
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_WARNING, st.window, st.title.c_str(), "Close without saving?", 2, buttons, nullptr};
  int pressed = 0;
  const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  if (!shown) std::fprintf(stderr, "%s: not closed, work is unsaved (%s)\n", st.title.c_str(), SDL_GetError());
  if (grabbed) SDL_SetWindowKeyboardGrab(st.window, SDL_TRUE);
  return shown && pressed == 1;
}

// Closing the window ends the program at once, as switching the machine off
// would, unless the program holds work that would be lost: then a person
// chooses, and Cancel goes on as if nothing had happened.
void AnswerCloseRequest(SdlState& st, Surface& s) {
  if (!s.unsaved_work || !s.unsaved_work() || ConfirmClose(st)) {
    // The person chose to lose the work: no copy of it is offered again.
    DropRecoveryCopy(s);
    EndProgram(s, 0);
  }
  // Keys pressed in the dialogue never reach the window.
  st.keys = KeyDecoder{};
  st.whole = true;
}

// The magnifier shown or hidden, its zoom or grid changed: laid out anew and
// drawn whole at the next present.
void ChangeMagnifier(SdlState& st) {
  st.picture.w = st.picture.h = 0;
  st.dragging = false;
  st.whole = true;
}

// The canvas pixel under the window point (wx, wy): in the magnifier's panel
// (`in_panel`) or the whole canvas. With `nearest` the point is taken to the
// nearest pixel of the view `in_panel` names, as a drag off its edge is.
bool PointerPixel(SdlState& st, int wx, int wy, bool nearest, bool& in_panel, int& x, int& y) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(st.window, &ww, &wh);
  if (ww <= 0 || wh <= 0 || st.picture.w <= 0) return false;
  // Window points and picture pixels differ where the desktop scales windows.
  const int px = static_cast<int>(static_cast<long>(wx) * st.picture.w / ww);
  const int py = static_cast<int>(static_cast<long>(wy) * st.picture.h / wh);
  if (nearest) {
    return in_panel ? MagnifiedPixel(st.magnifier, px, py, true, x, y) : CanvasPixelAt(st.picture, px, py, true, x, y);
  }
  in_panel = MagnifiedPixel(st.magnifier, px, py, false, x, y);
  return in_panel || CanvasPixelAt(st.picture, px, py, false, x, y);
}

// A mouse event for the program, after the keys and events before it; a move
// with the button held replaces the move before it when nothing came between.
void SendMouse(SdlState& st, const MouseEvent& event) {
  KeyString key = MouseKey(event);
  MouseEvent last;
  if (event.kind == MouseEvent::Kind::Drag && !st.typed.empty() && ReadMouseKey(st.typed.back(), last) &&
      last.kind == MouseEvent::Kind::Drag) {
    st.typed.back() = std::move(key);
    return;
  }
  st.typed.push_back(std::move(key));
}

void HandleMouse(SdlState& st, const SDL_Event& e) {
  using Kind = MouseEvent::Kind;
  int x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      bool in_panel = false;
      if (!PointerPixel(st, e.button.x, e.button.y, false, in_panel, x, y)) return;
      if (e.button.button == SDL_BUTTON_RIGHT) SendMouse(st, {Kind::Cancel, x, y, 0});
      if (e.button.button != SDL_BUTTON_LEFT) return;
      st.dragging = true;
      st.drag_in_panel = in_panel;
      st.last_drag_x = x;
      st.last_drag_y = y;
      SendMouse(st, {Kind::Press, x, y, 0});
      return;
    }
    case SDL_MOUSEMOTION:
      if (!st.dragging || !PointerPixel(st, e.motion.x, e.motion.y, true, st.drag_in_panel, x, y)) return;
      if (x == st.last_drag_x && y == st.last_drag_y) return;
      st.last_drag_x = x;
      st.last_drag_y = y;
      SendMouse(st, {Kind::Drag, x, y, 0});
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !st.dragging) return;
      st.dragging = false;
      if (!PointerPixel(st, e.button.x, e.button.y, true, st.drag_in_panel, x, y)) return;
      SendMouse(st, {Kind::Release, x, y, 0});
      return;
    case SDL_MOUSEWHEEL: {
      int wx = 0, wy = 0;
      SDL_GetMouseState(&wx, &wy);
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
      bool in_panel = false;
      if (notches == 0 || !PointerPixel(st, wx, wy, false, in_panel, x, y)) return;
      if (in_panel) {  // over the magnifier the wheel zooms it
        st.magnifier.zoom = NextMagnifierZoom(st.magnifier.zoom, -notches);
        ChangeMagnifier(st);
        return;
      }
      SendMouse(st, {Kind::Wheel, x, y, notches});
      return;
    }
    default: return;
  }
}

// The canvas as it shows, at 1:1 in its colours, as PROGRAM-YYYY-MM-DD-HHMMSS.png
// in the current folder; the title says where it went.
void TakeScreenshot(SdlState& st, const Surface& s) {
  std::string program;
  for (const char c : st.title) program += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &local);
  std::string name = program + stamp + ".png";
  // Two in one second: the later one gets a number.
  for (int n = 2; std::filesystem::exists(name) && n < 100; ++n)
    name = program + stamp + "-" + std::to_string(n) + ".png";
  const bool saved = WriteShownPicture(s, name);
  const std::string notice = st.title + (saved ? ": screenshot saved as " : ": cannot save the screenshot ") + name;
  SDL_SetWindowTitle(st.window, notice.c_str());
  st.title_reset_ms = NowMs() + kTitleNoticeMs;
}

// The window's own keys, which the programs never see: F12 and its
// companions for the magnifier, PrintScreen (or Alt+F12) for a screenshot.
// True when the key was one of them.
bool WindowKey(SdlState& st, const Surface& s, const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const uint16_t mod = key.keysym.mod;
  if (code == SDL_SCANCODE_PRINTSCREEN || (code == SDL_SCANCODE_F12 && (mod & KMOD_ALT))) {
    if (!key.repeat) TakeScreenshot(st, s);
    return true;
  }
  if (code != SDL_SCANCODE_F12) return false;
  const bool ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
  if (ctrl && shift) {
    if (!key.repeat) st.magnifier.grid = !st.magnifier.grid;
  } else if (ctrl || shift) {
    st.magnifier.zoom = NextMagnifierZoom(st.magnifier.zoom, ctrl ? 1 : -1);
    st.magnifier.on = true;
  } else if (!key.repeat) {
    st.magnifier.on = !st.magnifier.on;
  }
  ChangeMagnifier(st);
  return true;
}

// Takes in every waiting event (after `first`, when given): keys and mouse
// events into the type-ahead buffer, window changes and close requests.
void HandleEvents(SdlState& st, Surface& s, const SDL_Event* first) {
  st.batch.clear();
  if (first) st.batch.push_back(*first);
  // One look at the display, then the queue drained: each SDL_PollEvent
  // would read the display's connection again (a dozen calls per key).
  SDL_PumpEvents();
  SDL_Event ev;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) st.batch.push_back(ev);
  st.typed.clear();
  bool close = false;
  for (size_t i = 0; i < st.batch.size(); ++i) {
    const SDL_Event& e = st.batch[i];
    switch (e.type) {
      case SDL_QUIT: close = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: close = true; break;
          // Keys let go elsewhere never report their release here.
          case SDL_WINDOWEVENT_FOCUS_LOST:
            st.keys = KeyDecoder{};
            if (st.dragging) SendMouse(st, {MouseEvent::Kind::Release, st.last_drag_x, st.last_drag_y, 0});
            st.dragging = false;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: st.whole = true; break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: {
        // A key's own text input comes right after its key-down.
        std::string_view text;
        if (i + 1 < st.batch.size() && st.batch[i + 1].type == SDL_TEXTINPUT) text = st.batch[++i].text.text;
        const SDL_Keysym& k = e.key.keysym;
        if (k.scancode == SDL_SCANCODE_F11) {
          if (!e.key.repeat) ToggleFullScreen(st);
          st.keys.drop_text = true;
          break;
        }
        if (WindowKey(st, s, e.key)) {
          st.keys.drop_text = true;
          break;
        }
        DecodeKeyDown(st.keys, k.scancode, k.sym, k.mod, text, st.typed);
        break;
      }
      case SDL_KEYUP: DecodeKeyUp(st.keys, e.key.keysym.scancode, st.typed); break;
      case SDL_TEXTINPUT: DecodeText(st.keys, e.text.text, st.typed); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL: HandleMouse(st, e); break;
      default: break;
    }
  }
  for (KeyString& key : st.typed) {
    MouseEvent event, waiting;
    // A move of the button held replaces one still waiting right before it.
    if (ReadMouseKey(key, event) && event.kind == MouseEvent::Kind::Drag && !s.keys.empty() &&
        ReadMouseKey(s.keys.back(), waiting) && waiting.kind == MouseEvent::Kind::Drag) {
      s.keys.back() = std::move(key);
    } else if (s.keys.size() < kTypeAhead) {
      s.keys.push_back(std::move(key));
    }
  }
  // One request, however many events told of it, is answered once.
  if (close) AnswerCloseRequest(st, s);
}

// Shows the display and lets time pass, taking in events and blinking the
// cursor, until `seconds` have passed (< 0: no limit) or, with `until_key`, a
// key is waiting.
void WaitAndShow(SdlState& st, Surface& s, double seconds, bool until_key) {
  if (std::isnan(seconds)) seconds = 0;
  const bool forever = seconds < 0;
  const uint64_t deadline =
      forever ? UINT64_MAX : NowMs() + static_cast<uint64_t>(std::ceil(std::min(seconds, kMaxWaitSeconds) * 1000));
  HandleEvents(st, s, nullptr);
  Present(st, s);
  for (;;) {
    const uint64_t now = NowMs();
    if ((until_key && !s.keys.empty()) || now >= deadline) {
      // The window is up to date: work that follows shows its first frame
      // only after a frame interval, so short work costs no presenting.
      st.next_frame_ms = now + st.frame_interval_ms;
      return;
    }
    uint64_t timeout = std::min<uint64_t>(deadline - now, 1000);
    if (Blinking(s)) timeout = std::min(timeout, kBlinkHalfMs - now % kBlinkHalfMs);
    // On X the display's connection is waited on here: SDL's own wait reads
    // it over and over at every wake.
    const int waited =
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ? 1 : WaitForXEvents(st.window, static_cast<int>(timeout));
    SDL_Event ev;
    if (waited > 0) {
      HandleEvents(st, s, nullptr);
    } else if (waited < 0 && SDL_WaitEventTimeout(&ev, static_cast<int>(timeout))) {
      HandleEvents(st, s, &ev);
    }
    Present(st, s);
  }
}

// Offered often during long work: cheap unless a frame is due.
void Tick(SdlState& st, Surface& s) {
  if (NowMs() < st.next_frame_ms) return;
  HandleEvents(st, s, nullptr);
  Present(st, s);
}

// The speaker: the tone takes its time, as the programs expect, while the
// window stays alive. Silent without an audio device.
void PlayTone(SdlState& st, Surface& s, double hz, double ticks) {
  if (!(ticks > 0)) return;
  const double seconds = std::min(ticks, kMaxToneTicks) / kTicksPerSecond;
  long samples_left = 0;
  if (OpenToneAudio(st.audio)) samples_left = std::lround(seconds * st.audio.rate);
  const uint64_t deadline = NowMs() + static_cast<uint64_t>(std::llround(seconds * 1000));
  Present(st, s);
  for (;;) {
    samples_left -= QueueTone(st.audio, hz, samples_left);
    const uint64_t now = NowMs();
    if (now >= deadline) return;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::min<uint64_t>(deadline - now, 20)))) {
      HandleEvents(st, s, &ev);
    }
    Present(st, s);
  }
}

// The types the desktop's clipboard holds the programs' content in.
constexpr const char* kPngType = "image/png";
constexpr const char* kUtf8TextType = "text/plain;charset=utf-8";
// Pictures beyond this are refused before their pixels are allocated.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;

// Puts on the desktop's clipboard: X's selection (pictures as PNG), or
// elsewhere (Wayland) SDL's clipboard, which holds text only.
bool PutOnClipboard(SdlState& st, const DesktopContent& content) {
  if (!content.is_picture) {
    if (!st.clipboard) return SDL_SetClipboardText(content.text.c_str()) == 0;
    return PutOnX11Clipboard(*st.clipboard, kUtf8TextType, {content.text.begin(), content.text.end()});
  }
  std::vector<uint8_t> png;
  std::string error;
  return st.clipboard && EncodePng(content.picture, png, error) &&
         PutOnX11Clipboard(*st.clipboard, kPngType, std::move(png));
}

// Takes from the desktop's clipboard while the window goes on taking in
// events and showing itself.
DesktopTake TakeFromClipboard(SdlState& st, Surface& s, DesktopContent& content) {
  if (!st.clipboard) {
    if (content.is_picture || !SDL_HasClipboardText()) return DesktopTake::NoneThere;
    char* text = SDL_GetClipboardText();
    content.text = text ? text : "";
    SDL_free(text);
    return content.text.empty() ? DesktopTake::NoneThere : DesktopTake::Taken;
  }
  const int answer_ms = static_cast<int>(kDesktopAnswerSeconds * 1000);
  std::vector<uint8_t> bytes;
  const DesktopTake took =
      TakeFromX11Clipboard(*st.clipboard, content.is_picture ? kPngType : kUtf8TextType, bytes, answer_ms, [&](int ms) {
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, ms)) HandleEvents(st, s, &ev);
        Present(st, s);
      });
  if (took != DesktopTake::Taken) return took;
  if (!content.is_picture) {
    content.text.assign(bytes.begin(), bytes.end());
    return DesktopTake::Taken;
  }
  std::string error;
  return DecodePng(bytes, kMaxPicturePixels, content.picture, error) ? DesktopTake::Taken : DesktopTake::Unreadable;
}

double LocalTimeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

// The end hook, a named type so the state can be found again from the surface.
struct SdlEnd {
  std::shared_ptr<SdlState> state;
  void operator()(Surface&, int) const { TearDown(*state); }
};

bool WritePpm(const std::string& path, const WindowPicture& picture) {
  const int w = picture.w, h = picture.h;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = PictureRow(picture, y)[x];
      row[x * 3] = static_cast<uint8_t>(p >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p);
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

// When the display named cannot be opened SDL falls back to drivers that
// draw nowhere; a window there could never be seen or typed at, so the
// program would wait for ever. Only a driver asked for by name may be one.
bool ShowsOnAScreen() {
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string_view name = driver;
  return name != "offscreen" && name != "dummy" && name != "evdev";
}

// With only an X display named, only X is tried: SDL would otherwise go on
// to Wayland, whose library prints its own complaint when that fails.
void PreferTheNamedDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("WAYLAND_DISPLAY") || !std::getenv("DISPLAY")) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// Without a session bus SDL's start-up would try to launch one (a fork and a
// search of PATH for a launcher) only to find none: while SDL starts, it is
// told that there is none. Where a bus is there, or said to be, nothing changes.
// True when the variable was set and is to be taken back.
bool SayThereIsNoSessionBus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error)) return false;
  return setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0;
}

// The frame a window manager puts around the window, once it has said so
// (shortly after the window is shown); zeros without a manager or a frame.
void WaitForFrame(SdlState& st, int& top, int& left, int& bottom, int& right) {
  top = left = bottom = right = 0;
  if (OnXWithoutWindowManager(st.window)) return;
  const uint64_t give_up = NowMs() + kFrameWaitMs;
  for (;;) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(st.window, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right > 0 || NowMs() >= give_up) return;
    SDL_Delay(5);
  }
}

// When the window and its frame do not fit the usable screen, the window
// takes the largest size that does and moves into that area.
void FitFrameOnScreen(SdlState& st, const SDL_Rect& usable, int requested, StartSize& size) {
  int top = 0, left = 0, bottom = 0, right = 0;
  WaitForFrame(st, top, left, bottom, right);
  if (top + left + bottom + right <= 0) return;
  const int avail_w = usable.w - left - right, avail_h = usable.h - top - bottom;
  const StartSize inside = StartWindowSize(requested, avail_w, avail_h, st.square_pixels);
  if (inside.w == size.w && inside.h == size.h) return;
  size = inside;
  SDL_SetWindowSize(st.window, size.w, size.h);
  SDL_SetWindowPosition(st.window, usable.x + left + std::max(0, (avail_w - size.w) / 2),
                        usable.y + top + std::max(0, (avail_h - size.h) / 2));
}

// The window's surface is memory of the window's size (shared with the X
// server), some 6 MB at 1440 x 1080, whose pages the kernel would make one
// at a time, a fault each, in the first present's copy: 4.4 ms of a 25 ms
// start. A thread has them made at once while the program draws its first
// screen, on another processor: a new thread starts on its parent's, where
// the two would only take turns. Only page tables change, never a pixel, so a
// surface SDL replaces meanwhile (a resize) comes to no harm. Without the
// request (an older kernel) or a thread to spare, the copy makes the pages as
// before.
void PrefaultWindowSurface(SdlState& st, const SDL_Surface& surface) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(surface.pixels) & ~(page - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(surface.pixels) + static_cast<uintptr_t>(surface.h) * surface.pitch;
  const int program_cpu = sched_getcpu();
  try {
    st.prefault = std::thread([start, end, program_cpu] {
      cpu_set_t others;
      if (program_cpu >= 0 && sched_getaffinity(0, sizeof others, &others) == 0) {
        CPU_CLR(program_cpu, &others);
        if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
      }
      madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    });
  } catch (const std::system_error&) {
  }
}

}  // namespace

bool AttachSdl(Surface& s, const Options& options, const char* title, std::string& error) {
  // Signals keep their usual meaning instead of turning into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing the window is a request the program answers, not an end of SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  PreferTheNamedDisplay();
  // Before the first request to X: one it refuses (a focus or grab that loses
  // a race with the window manager) must not end the program.
  IgnoreXRequestErrors();
  const bool no_bus_said = SayThereIsNoSessionBus();
  // SDL opens the input method while it starts; dead keys need its Compose table.
  const bool compose_cache_said = NameComposeCache(geteuid());
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // Programs the shell starts find the environment as it was.
  if (no_bus_said) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (compose_cache_said) unsetenv("XCOMPOSECACHE");
  if (started != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")" + kHeadlessHint;
    SDL_Quit();
    return false;
  }
  if (!ShowsOnAScreen()) {
    error = std::string("cannot open a window (no display can be opened)") + kHeadlessHint;
    SDL_Quit();
    return false;
  }
  // On X, SDL would show the window's surface through a GPU texture drawn
  // and presented whole at every update; X's own shared images take just
  // the changed rectangles, which keeps a blinking cursor nearly free.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  auto st = std::make_shared<SdlState>();
  st->video = true;
  st->title = title;
  st->square_pixels = options.aspect == "1:1";

  SDL_Rect usable{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  const CanvasRect shape = CanvasShape(st->square_pixels);
  StartSize size = StartWindowSize(options.scale, usable.w, usable.h, st->square_pixels);
  st->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::min(size.w, kMaxWindowSide),
                                std::min(size.h, kMaxWindowSide), SDL_WINDOW_RESIZABLE);
  if (!st->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // The window is drawn through its surface; without one nothing could be shown.
  const SDL_Surface* surface = SDL_GetWindowSurface(st->window);
  if (!surface) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  PrefaultWindowSurface(*st, *surface);
  SDL_SetWindowMinimumSize(st->window, shape.w, shape.h);
  FitFrameOnScreen(*st, usable, options.scale, size);
  if (size.clamped) {
    std::fprintf(stderr, "%s: --scale=%d does not fit the screen; the window is %d x %d\n", title, options.scale,
                 size.w, size.h);
  }
  // While the window has the focus every key goes to the program, Alt+F4
  // and the desktop's other shortcuts included.
  if (!options.no_grab) SDL_SetWindowKeyboardGrab(st->window, SDL_TRUE);
  SDL_StartTextInput();

  s.front_end.poll = [st](Surface& surf) {
    const uint64_t now = NowMs();
    if (now < st->next_poll_ms) return;
    st->next_poll_ms = now + kPollMs;
    HandleEvents(*st, surf, nullptr);
    if (now >= st->next_frame_ms) Present(*st, surf);
  };
  s.front_end.wait = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, true); };
  s.front_end.sleep = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, false); };
  s.front_end.tick = [st](Surface& surf) { Tick(*st, surf); };
  s.front_end.clock = [](const Surface&) { return LocalTimeOfDay(); };
  s.front_end.tone = [st](Surface& surf, double hz, double ticks) { PlayTone(*st, surf, hz, ticks); };
  s.front_end.end = SdlEnd{st};
  st->clipboard = OpenX11Clipboard(st->window);
  s.front_end.put_on_desktop_clipboard = [st](Surface&, const DesktopContent& content) {
    return PutOnClipboard(*st, content);
  };
  s.front_end.take_from_desktop_clipboard = [st](Surface& surf, DesktopContent& content) {
    return TakeFromClipboard(*st, surf, content);
  };
  // Nothing is presented yet: the program draws its first screen and shows
  // it at its first wait (or after a frame interval of longer work), so the
  // window is drawn once, not first black and then again.
  st->next_frame_ms = NowMs() + st->frame_interval_ms;
  return true;
}

bool WriteSdlFrame(Surface& s, const std::string& path) {
  const SdlEnd* end = s.front_end.end.target<SdlEnd>();
  if (!end || !end->state->window) return false;
  SdlState& st = *end->state;
  Present(st, s);
  return st.picture.w > 0 && st.picture.h > 0 && WritePpm(path, st.picture);
}

}  // namespace surface
