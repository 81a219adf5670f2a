#pragma once
// The windowed build's sound output on SDL2_mixer. Contract:
// - The constructor opens the audio device; when that fails (no sound card, a bad
//   SDL_AUDIODRIVER) it logs once and the device behaves as the NullAudioDevice from then on:
//   silent, never stopping the game.
// - Each clip becomes one mixer chunk (16-bit WAV bytes from WavFile::Encode), cached by clip id
//   and freed when the clip is gone and nothing plays it. Mixer channels are the voices; a voice
//   id stays tied to its channel only until the channel plays something else, so a stale id never
//   stops or turns down another sound.
// - Pitch is not supported by the mixer: clips play at normal speed.
// - Each channel carries a LowPassFilter as a mixer effect, registered whenever the channel
//   starts a sound; SetMuffle hands the filter its new muffle through an atomic, read by the
//   mixer's thread at its next buffer.
// - One instance at a time owns the mixer (it opens and closes it).
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace engine {

class SdlMixerAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannelCount = 32;

  SdlMixerAudioDevice();
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMuffle(VoiceId voice, float muffle) override;
  void SetPaused(bool paused) override;

  // False when opening failed and the device is silent.
  bool isOpen() const;
  // True while the voice's channel still plays its sound (silent devices: while not stopped).
  bool IsPlaying(VoiceId voice) const;
  // Volume in [0, 1] the voice's channel is set to; -1 for an unknown voice.
  float VolumeOf(VoiceId voice) const;
  // Muffle in [0, 1] the voice's channel is asked for; -1 for an unknown voice.
  float MuffleOf(VoiceId voice) const;
  int cachedClipCount() const;
  bool isPaused() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
