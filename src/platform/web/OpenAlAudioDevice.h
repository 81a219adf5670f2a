#pragma once
// The page's sound output on OpenAL (emscripten's, over Web Audio). Contract:
// - The constructor opens the default device; when the browser gives none it logs once and the
//   device behaves as the NullAudioDevice from then on: silent, never stopping the game.
// - Browsers keep sound off until the player first touches the page; emscripten resumes the
//   audio context at that first gesture, and sounds started before it are simply not heard.
// - Each clip becomes one OpenAL buffer (16-bit samples), cached by clip id and freed when the
//   clip is gone and no source plays it. A fixed set of sources are the voices; a voice id stays
//   tied to its source only until the source plays something else, so a stale id never stops
//   or turns down another sound. Pitch is honoured.
// - Muffle is rendered by a Web Audio low-pass (a BiquadFilterNode) wired after each source's
//   gain, as the browser's OpenAL has no filters of its own: the cutoff follows LowPassFilter's
//   (18 kHz clear down to 500 Hz fully muffled, evenly in octaves) with the same 12 dB per octave
//   and -6 dB at the cutoff, gliding over a few milliseconds so an eased muffle does not click.
//   A new sound on a voice starts clear; a muffle the voice already has changes nothing.
//   Sources are not spatialised (the AudioSystem pans and rolls off volumes itself), so OpenAL
//   never rewires them past the filter.
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace engine {

class OpenAlAudioDevice : public AudioDevice {
 public:
  static constexpr int kSourceCount = 32;

  OpenAlAudioDevice();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMuffle(VoiceId voice, float muffle) override;
  void SetPaused(bool paused) override;

  bool isOpen() const;
  // The cutoff the voice's filter is set to, in Hz (the context's Nyquist frequency when
  // clear); -1 for an unknown voice or a silent device.
  float CutoffOf(VoiceId voice) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
