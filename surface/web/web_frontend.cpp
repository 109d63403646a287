#include "surface/web/web_frontend.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "surface/sdl/key_map.h"
#include "surface/text.h"

namespace surface {

namespace {

constexpr double kFrameMs = 1000.0 / 60;
// Busy work (a dump, a fill) lets the page take its events this often, so Esc reaches it.
constexpr double kYieldMs = 8;
constexpr double kBlinkHalfMs = 133;  // the text cursor blinks about 4 times a second
constexpr double kTicksPerSecond = 18.2;
constexpr double kMaxToneSeconds = 10;
constexpr double kMaxWaitSeconds = 86400;
constexpr size_t kTypeAhead = 32;  // keys kept while the program is busy

struct WebState {
  KeyDecoder decoder;
  std::vector<KeyString> typed;
  std::vector<uint32_t> canvas;  // 0x00RRGGBB, as the surface renders it
  std::vector<uint8_t> rgba;     // what the canvas's ImageData takes
  uint64_t shown_generation = ~uint64_t{0};
  bool shown_cursor = false;
  double last_yield_ms = 0;
  double next_frame_ms = 0;
  bool num_lock = true;  // as the keypad's keys last told it
  Surface* surface = nullptr;
};

double NowMs() { return emscripten_get_now(); }

bool Blinking(const Surface& s) { return s.mode == Mode::Text && s.cursor_visible; }

bool CursorOn(const Surface& s) { return Blinking(s) && std::fmod(NowMs(), 2 * kBlinkHalfMs) < kBlinkHalfMs; }

void Present(WebState& st, Surface& s) {
  const bool cursor = CursorOn(s);
  if (st.shown_generation == s.generation && st.shown_cursor == cursor) return;
  RenderVisible(s, st.canvas, cursor);
  st.rgba.resize(st.canvas.size() * 4);
  for (size_t i = 0; i < st.canvas.size(); ++i) {
    const uint32_t c = st.canvas[i];
    st.rgba[i * 4] = static_cast<uint8_t>(c >> 16);
    st.rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    st.rgba[i * 4 + 2] = static_cast<uint8_t>(c);
    st.rgba[i * 4 + 3] = 255;
  }
  // clang-format off
  EM_ASM({
    const canvas = Module['canvas'];
    if (!canvas) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, $1, $2), 0, 0);
  }, st.rgba.data(), kWidth, kHeight);
  // clang-format on
  st.shown_generation = s.generation;
  st.shown_cursor = cursor;
}

// Saved files reach the browser's storage (IndexedDB) before the program waits again.
void SyncFiles() {
  // clang-format off
  EM_ASM({ if (Module['syncFiles']) Module['syncFiles'](); });
  // clang-format on
}

// Lets the browser run: key events arrive, the canvas is painted.
void Yield(WebState& st, double ms) {
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::ceil(ms))));
  st.last_yield_ms = NowMs();
}

// Shows the display and lets time pass until `seconds` have (< 0: no limit)
// or, with `until_key`, a key is waiting.
void WaitAndShow(WebState& st, Surface& s, double seconds, bool until_key) {
  if (std::isnan(seconds)) seconds = 0;
  const double deadline = seconds < 0 ? INFINITY : NowMs() + std::ceil(std::min(seconds, kMaxWaitSeconds) * 1000);
  SyncFiles();
  Present(st, s);
  for (;;) {
    const double now = NowMs();
    if ((until_key && !s.keys.empty()) || now >= deadline) break;
    double step = std::min(deadline - now, kFrameMs);
    if (Blinking(s)) step = std::min(step, kBlinkHalfMs - std::fmod(now, kBlinkHalfMs));
    Yield(st, step);
    Present(st, s);
  }
  st.next_frame_ms = NowMs() + kFrameMs;
}

void Tick(WebState& st, Surface& s) {
  if (NowMs() < st.next_frame_ms) return;
  Present(st, s);
  Yield(st, 0);
  st.next_frame_ms = NowMs() + kFrameMs;
}

void Poll(WebState& st) {
  if (NowMs() - st.last_yield_ms >= kYieldMs) Yield(st, 0);
}

double LocalTimeOfDay() {
  // clang-format off
  return EM_ASM_DOUBLE({
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  });
  // clang-format on
}

void PlayTone(WebState& st, Surface& s, double hz, double ticks) {
  if (!(ticks > 0)) return;
  const double seconds = std::min(ticks / kTicksPerSecond, kMaxToneSeconds);
  // clang-format off
  EM_ASM({
    try {
      const audio = Module['audio'] || (Module['audio'] = new AudioContext());
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = $0;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + $1);
    } catch (e) {}
  }, hz, seconds);
  // clang-format on
  WaitAndShow(st, s, seconds, false);
}

void Deliver(WebState& st) {
  for (KeyString& key : st.typed) {
    if (st.surface->keys.size() < kTypeAhead) st.surface->keys.push_back(std::move(key));
  }
  st.typed.clear();
}

// The layout's character for a key press, as text input would give it: the
// event's key when it is one character and no Ctrl or Alt is held.
std::string TextOf(const EmscriptenKeyboardEvent& e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return {};
  const std::string key = e.key;
  const auto lead = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return key.size() == length ? key : std::string();
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  WebState& st = *static_cast<WebState*>(user);
  const auto scancode = static_cast<SDL_Scancode>(ScancodeOfDomCode(e->code));
  if (scancode == SDL_SCANCODE_UNKNOWN) return EM_FALSE;
  const std::string key = e->key;
  // The keypad tells NumLock by what it types: digits with it on, movement with it off.
  if (std::string_view(e->code).starts_with("Numpad") && key.size() == 1 && key != "+" && key != "-" && key != "*" &&
      key != "/") {
    st.num_lock = (key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',';
  }
  uint16_t mod = st.num_lock ? KMOD_NUM : 0;
  if (e->shiftKey) mod |= KMOD_LSHIFT;
  if (e->ctrlKey) mod |= KMOD_LCTRL;
  if (e->altKey) mod |= KMOD_LALT;
  SDL_Keycode keycode = SDL_SCANCODE_TO_KEYCODE(scancode);
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    keycode = static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(key[0])));
  }
  DecodeKeyDown(st.decoder, scancode, keycode, mod, TextOf(*e), st.typed);
  Deliver(st);
  // The program's key, not the browser's: F1, F5, Backspace, Ctrl+S and the
  // like do what the program does with them (the browser keeps a few, such as Ctrl+W).
  return EM_TRUE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
  WebState& st = *static_cast<WebState*>(user);
  const auto scancode = static_cast<SDL_Scancode>(ScancodeOfDomCode(e->code));
  if (scancode == SDL_SCANCODE_UNKNOWN) return EM_FALSE;
  DecodeKeyUp(st.decoder, scancode, st.typed);
  Deliver(st);
  return EM_TRUE;
}

void End(WebState& st, Surface& s, int status) {
  st.shown_generation = ~uint64_t{0};
  Present(st, s);
  SyncFiles();
  // clang-format off
  EM_ASM({ if (Module['onProgramEnd']) Module['onProgramEnd']($0); }, status);
  // clang-format on
}

struct DomKey {
  std::string_view code;
  SDL_Scancode scancode;
};

constexpr DomKey kDomKeys[] = {
    {"Enter", SDL_SCANCODE_RETURN},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},
    {"Space", SDL_SCANCODE_SPACE},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Pause", SDL_SCANCODE_PAUSE},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Home", SDL_SCANCODE_HOME},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"Delete", SDL_SCANCODE_DELETE},
    {"End", SDL_SCANCODE_END},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"AltRight", SDL_SCANCODE_RALT},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ControlRight", SDL_SCANCODE_RCTRL},
};

// "Digit1".."Digit9", "Digit0", "Numpad1".."Numpad0", "F1".."F12", "KeyA".."KeyZ".
int NumberedScancode(std::string_view code) {
  const auto number = [&](std::string_view prefix, int& n) {
    if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2) return false;
    n = 0;
    for (const char c : code.substr(prefix.size())) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    return true;
  };
  int n = 0;
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return SDL_SCANCODE_A + (code[3] - 'A');
  }
  if (number("Digit", n) && n <= 9) return n == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + n - 1;
  if (number("Numpad", n) && n <= 9) return n == 0 ? SDL_SCANCODE_KP_0 : SDL_SCANCODE_KP_1 + n - 1;
  if (number("F", n) && n >= 1 && n <= 12) return SDL_SCANCODE_F1 + n - 1;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

int ScancodeOfDomCode(std::string_view code) {
  for (const DomKey& k : kDomKeys) {
    if (k.code == code) return k.scancode;
  }
  return NumberedScancode(code);
}

void AttachWeb(Surface& s, const Options&) {
  auto st = std::make_shared<WebState>();
  st->surface = &s;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, st.get(), EM_TRUE, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, st.get(), EM_TRUE, OnKeyUp);
  s.front_end = FrontEnd{};
  s.front_end.poll = [st](Surface&) { Poll(*st); };
  s.front_end.wait = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, true); };
  s.front_end.sleep = [st](Surface& surf, double seconds) { WaitAndShow(*st, surf, seconds, false); };
  s.front_end.tick = [st](Surface& surf) { Tick(*st, surf); };
  s.front_end.clock = [](const Surface&) { return LocalTimeOfDay(); };
  s.front_end.tone = [st](Surface& surf, double hz, double ticks) { PlayTone(*st, surf, hz, ticks); };
  s.front_end.end = [st](Surface& surf, int status) { End(*st, surf, status); };
  Present(*st, s);
}

}  // namespace surface
