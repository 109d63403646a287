#include "surface/sdl/tone.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace surface {

namespace {

constexpr int16_t kAmplitude = 5000;  // a speaker's beep, not full scale
constexpr int kLeadMs = 100;

// ALSA's library prints its own diagnostics on standard error while SDL looks
// for a device (eight lines on a machine without a sound card). SDL reports
// the failure anyway, so its messages go nowhere; the library is held open so
// that the setting stays while SDL uses it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa(ToneAudio& a) {
  if (a.alsa) return;
  a.alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!a.alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(a.alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
}

}  // namespace

void FillSquareWave(std::span<int16_t> out, int rate, double hz, double& phase) {
  if (!(hz >= 20.0) || rate <= 0 || hz > rate / 2.0) {
    std::fill(out.begin(), out.end(), int16_t{0});
    return;
  }
  const double step = hz / rate;
  for (int16_t& sample : out) {
    sample = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

bool OpenToneAudio(ToneAudio& a) {
  if (a.tried) return a.device != 0;
  a.tried = true;
  SilenceAlsa(a);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (a.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  a.rate = have.freq;
  SDL_PauseAudioDevice(a.device, 0);
  return true;
}

long QueueTone(ToneAudio& a, double hz, long max_samples) {
  if (a.device == 0 || max_samples <= 0) return 0;
  const long waiting = static_cast<long>(SDL_GetQueuedAudioSize(a.device) / sizeof(int16_t));
  const long room = static_cast<long>(a.rate) * kLeadMs / 1000 - waiting;
  const long n = std::min(room, max_samples);
  if (n <= 0) return 0;
  std::vector<int16_t> samples(static_cast<size_t>(n));
  FillSquareWave(samples, a.rate, hz, a.phase);
  if (SDL_QueueAudio(a.device, samples.data(), static_cast<Uint32>(n * sizeof(int16_t))) != 0) return 0;
  return n;
}

void CloseToneAudio(ToneAudio& a) {
  if (a.device != 0) {
    SDL_CloseAudioDevice(a.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.device = 0;
  if (a.alsa) dlclose(a.alsa);
  a.alsa = nullptr;
}

}  // namespace surface
