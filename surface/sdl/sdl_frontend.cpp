#include "surface/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "surface/sdl/key_map.h"
#include "surface/sdl/tone.h"
#include "surface/sdl/window_geometry.h"

namespace surface {

namespace {

constexpr uint64_t kFrameMs = 16;
constexpr uint64_t kMaxFrameMs = 500;
// During long work presenting may take at most 1/40 of the time: a slow
// display gets fewer frames rather than slowing the work down.
constexpr uint64_t kPresentShare = 40;
constexpr uint64_t kBlinkHalfMs = 133;  // the cursor blinks about 4 times a second
constexpr size_t kTypeAhead = 32;       // keys kept while the program is busy
constexpr double kTicksPerSecond = 18.2;
constexpr double kMaxToneTicks = 65535;  // the longest tone the speaker call takes
constexpr double kMaxWaitSeconds = 1e7;
constexpr int kMaxWindowSide = 16384;
constexpr const char* kHeadlessHint = "; run with --frontend=headless (and --keys=SCRIPT)";

struct SdlState {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool square_pixels = false;
  int windowed_w = 0;  // the window's size before full screen, restored after it
  int windowed_h = 0;
  std::vector<uint32_t> rgb;
  // What the window shows, so an unchanged frame is not presented again.
  uint64_t shown_generation = 0;
  bool shown_cursor = false;
  bool dirty = true;
  uint64_t next_frame_ms = 0;
  uint64_t frame_interval_ms = kFrameMs;
  KeyDecoder keys;
  ToneAudio audio;
  std::vector<SDL_Event> batch;
  std::vector<KeyString> typed;

  SdlState() = default;
  SdlState(const SdlState&) = delete;
  SdlState& operator=(const SdlState&) = delete;
  ~SdlState();
};

void TearDown(SdlState& st) {
  CloseToneAudio(st.audio);
  if (st.texture) SDL_DestroyTexture(st.texture);
  if (st.renderer) SDL_DestroyRenderer(st.renderer);
  if (st.window) SDL_DestroyWindow(st.window);
  st.texture = nullptr;
  st.renderer = nullptr;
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

bool CreateTexture(SdlState& st) {
  if (st.texture) SDL_DestroyTexture(st.texture);
  st.texture = SDL_CreateTexture(st.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!st.texture) return false;
  // Whole pixels stay crisp at every size.
  SDL_SetTextureScaleMode(st.texture, SDL_ScaleModeNearest);
  st.dirty = true;
  return true;
}

// The blink phase only matters while a text cursor is shown.
bool CursorOn(const Surface& s, uint64_t now_ms) {
  if (s.mode != Mode::Text || !s.cursor_visible) return false;
  return (now_ms / kBlinkHalfMs) % 2 == 0;
}

bool Blinking(const Surface& s) { return s.mode == Mode::Text && s.cursor_visible; }

// Draws the canvas letterboxed into the back buffer.
void RenderCanvas(SdlState& st) {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(st.renderer, &out_w, &out_h);
  const CanvasRect r = FitCanvas(out_w, out_h, st.square_pixels);
  SDL_SetRenderDrawColor(st.renderer, 0, 0, 0, 255);
  SDL_RenderClear(st.renderer);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(st.renderer, st.texture, nullptr, &dst);
}

// Shows the surface when it changed (or `force`). With `readback` the
// finished picture is also copied out before it is presented.
void Present(SdlState& st, Surface& s, bool force, std::vector<uint32_t>* readback = nullptr, int* out_w = nullptr,
             int* out_h = nullptr) {
  if (!st.renderer || !st.texture) return;
  const uint64_t start = SDL_GetPerformanceCounter();
  const uint64_t now_ms = NowMs();
  const bool cursor = CursorOn(s, now_ms);
  if (!force && !st.dirty && st.shown_generation == s.generation && st.shown_cursor == cursor) {
    st.next_frame_ms = now_ms + kFrameMs;
    return;
  }
  RenderVisible(s, st.rgb, cursor);
  if (st.rgb.size() != static_cast<size_t>(kWidth) * kHeight) return;
  SDL_UpdateTexture(st.texture, nullptr, st.rgb.data(), kWidth * static_cast<int>(sizeof(uint32_t)));
  RenderCanvas(st);
  if (readback) {
    SDL_GetRendererOutputSize(st.renderer, out_w, out_h);
    readback->assign(static_cast<size_t>(*out_w) * *out_h, 0);
    SDL_RenderReadPixels(st.renderer, nullptr, SDL_PIXELFORMAT_RGB888, readback->data(),
                         *out_w * static_cast<int>(sizeof(uint32_t)));
  }
  SDL_RenderPresent(st.renderer);
  st.shown_generation = s.generation;
  st.shown_cursor = cursor;
  st.dirty = false;
  const uint64_t cost_us = (SDL_GetPerformanceCounter() - start) * 1000000 / SDL_GetPerformanceFrequency();
  st.frame_interval_ms = std::clamp<uint64_t>(cost_us * kPresentShare / 1000, kFrameMs, kMaxFrameMs);
  st.next_frame_ms = NowMs() + st.frame_interval_ms;
}

void ToggleFullScreen(SdlState& st) {
  const Uint32 flags = SDL_GetWindowFlags(st.window);
  if (!(flags & SDL_WINDOW_FULLSCREEN)) {
    st.windowed_w = st.windowed_h = 0;
    if (!(flags & SDL_WINDOW_MAXIMIZED)) SDL_GetWindowSize(st.window, &st.windowed_w, &st.windowed_h);
    SDL_SetWindowFullscreen(st.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(st.window, 0);
    // Without a window manager SDL keeps the full-screen size as the window's
    // own and would draw the canvas for a screen the window no longer covers.
    if (st.windowed_w > 0 && st.windowed_h > 0) SDL_SetWindowSize(st.window, st.windowed_w, st.windowed_h);
  }
  st.dirty = true;
}

// Takes in every waiting event (after `first`, when given): keys into the
// type-ahead buffer, window changes, and closing the window, which ends the
// program at once as switching the machine off would.
void HandleEvents(SdlState& st, Surface& s, const SDL_Event* first) {
  st.batch.clear();
  if (first) st.batch.push_back(*first);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) st.batch.push_back(ev);
  st.typed.clear();
  for (size_t i = 0; i < st.batch.size(); ++i) {
    const SDL_Event& e = st.batch[i];
    switch (e.type) {
      case SDL_QUIT: EndProgram(s, 0);
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) EndProgram(s, 0);
        // Keys let go elsewhere never report their release here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) st.keys = KeyDecoder{};
        st.dirty = true;
        break;
      case SDL_RENDER_DEVICE_RESET: CreateTexture(st); break;
      case SDL_RENDER_TARGETS_RESET: st.dirty = true; break;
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
        DecodeKeyDown(st.keys, k.scancode, k.sym, k.mod, text, st.typed);
        break;
      }
      case SDL_KEYUP: DecodeKeyUp(st.keys, e.key.keysym.scancode, st.typed); break;
      case SDL_TEXTINPUT: DecodeText(st.keys, e.text.text, st.typed); break;
      default: break;
    }
  }
  for (KeyString& key : st.typed) {
    if (s.keys.size() < kTypeAhead) s.keys.push_back(std::move(key));
  }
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
  Present(st, s, false);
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
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(timeout))) HandleEvents(st, s, &ev);
    Present(st, s, false);
  }
}

// Offered often during long work: cheap unless a frame is due.
void Tick(SdlState& st, Surface& s) {
  if (NowMs() < st.next_frame_ms) return;
  HandleEvents(st, s, nullptr);
  Present(st, s, false);
}

// The speaker: the tone takes its time, as the programs expect, while the
// window stays alive. Silent without an audio device.
void PlayTone(SdlState& st, Surface& s, double hz, double ticks) {
  if (!(ticks > 0)) return;
  const double seconds = std::min(ticks, kMaxToneTicks) / kTicksPerSecond;
  long samples_left = 0;
  if (OpenToneAudio(st.audio)) samples_left = std::lround(seconds * st.audio.rate);
  const uint64_t deadline = NowMs() + static_cast<uint64_t>(std::llround(seconds * 1000));
  Present(st, s, false);
  for (;;) {
    samples_left -= QueueTone(st.audio, hz, samples_left);
    const uint64_t now = NowMs();
    if (now >= deadline) return;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::min<uint64_t>(deadline - now, 20)))) {
      HandleEvents(st, s, &ev);
    }
    Present(st, s, false);
  }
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

bool WritePpm(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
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

}  // namespace

bool SdlDisplayAvailable() {
  // Without any display named, SDL could still grab a console's graphics
  // device; the programs then belong in the headless front end.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  PreferTheNamedDisplay();
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && ShowsOnAScreen();
  SDL_Quit();
  return ok;
}

bool AttachSdl(Surface& s, const Options& options, const char* title, std::string& error) {
  // Signals keep their usual meaning instead of turning into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  PreferTheNamedDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")" + kHeadlessHint;
    SDL_Quit();
    return false;
  }
  if (!ShowsOnAScreen()) {
    error = std::string("cannot open a window (no display can be opened)") + kHeadlessHint;
    SDL_Quit();
    return false;
  }
  auto st = std::make_shared<SdlState>();
  st->video = true;
  st->square_pixels = options.aspect == "1:1";

  SDL_Rect usable{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  const CanvasRect shape = CanvasShape(st->square_pixels);
  const int scale =
      std::min(StartScale(options.scale, usable.w, usable.h, st->square_pixels), kMaxWindowSide / shape.w);
  st->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shape.w * scale, shape.h * scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (st->window) st->renderer = SDL_CreateRenderer(st->window, -1, 0);
  if (!st->renderer || !CreateTexture(*st)) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(st->window, shape.w / 4, shape.h / 4);
  SDL_StartTextInput();

  s.front_end.poll = [st](Surface& surf) {
    HandleEvents(*st, surf, nullptr);
    if (NowMs() >= st->next_frame_ms) Present(*st, surf, false);
  };
  s.front_end.wait = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, true); };
  s.front_end.sleep = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, false); };
  s.front_end.tick = [st](Surface& surf) { Tick(*st, surf); };
  s.front_end.clock = [](const Surface&) { return LocalTimeOfDay(); };
  s.front_end.tone = [st](Surface& surf, double hz, double ticks) { PlayTone(*st, surf, hz, ticks); };
  s.front_end.end = SdlEnd{st};
  Present(*st, s, true);
  return true;
}

bool WriteSdlFrame(Surface& s, const std::string& path) {
  const SdlEnd* end = s.front_end.end.target<SdlEnd>();
  if (!end || !end->state->renderer) return false;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  Present(*end->state, s, true, &pixels, &w, &h);
  return w > 0 && h > 0 && WritePpm(path, pixels, w, h);
}

}  // namespace surface
