// The speaker: square waves queued to SDL's audio device. Without a device
// every call is silent and nothing fails.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <span>

namespace surface {

struct ToneAudio {
  bool tried = false;            // opening is tried once, on the first tone
  SDL_AudioDeviceID device = 0;  // 0: silent
  int rate = 0;
  double phase = 0;      // position in the wave's cycle, 0-1, so queued pieces join smoothly
  void* alsa = nullptr;  // the sound library, held while its messages are silenced
};

// Fills `out` with a square wave of `hz` at `rate` samples per second,
// continuing from `phase`. Frequencies outside what the rate can carry give silence.
void FillSquareWave(std::span<int16_t> out, int rate, double hz, double& phase);

// Opens the device on first use; false when there is none (then stays silent,
// and prints nothing).
bool OpenToneAudio(ToneAudio& a);
// Queues up to `max_samples` more of the tone, keeping at most ~100 ms
// waiting in the device. Returns how many samples were queued.
long QueueTone(ToneAudio& a, double hz, long max_samples);
void CloseToneAudio(ToneAudio& a);

}  // namespace surface
