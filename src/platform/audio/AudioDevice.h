#pragma once
// What the engine needs from a sound output: start a clip on a voice, stop it, change its volume
// and its muffle, pause everything. The AudioSystem owns the playback clock in game time and
// decides when a one-shot has ended; a device only renders, so a device whose voice runs out early
// (real time ahead of game time) is harmless, and the null device needs no clock of its own.
// Implementations: NullAudioDevice (headless, records what it was told) and the SDL_mixer device
// of the windowed build (channels as voices, clips as chunks loaded from WavFile bytes), and the
// page's OpenAlAudioDevice (sources as voices, a Web Audio low-pass after each for the muffle).
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine {

// 0 means "no voice": a device that cannot play (no free channel, no sound card) returns it.
using VoiceId = uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts the clip from its beginning at the given volume in [0, 1]; pitch 1 is normal speed.
  virtual VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) = 0;
  // Unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // How muffled the voice sounds, in [0, 1]: 0 clear, 1 heard from under water (LowPassFilter).
  virtual void SetMuffle(VoiceId voice, float muffle) = 0;
  // Pauses or resumes every voice (the game pauses by setting the time scale to 0).
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
