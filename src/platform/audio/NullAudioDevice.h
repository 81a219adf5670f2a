#pragma once
// The headless device: plays nothing and remembers every voice it was asked to play, so tests and
// headless runs can see what would be heard (clip, volume, loop, muffle) without a sound card.
#include <map>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  struct Voice {
    AudioClipPtr clip;
    bool isLooping = false;
    // Linear gain in [0, 1] as last set.
    float volume = 0.0f;
    float pitch = 1.0f;
    // As last set; 0 clear.
    float muffle = 0.0f;
  };

  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMuffle(VoiceId voice, float muffle) override;
  void SetPaused(bool paused) override { isPaused_ = paused; }

  // Null when the voice was stopped or never existed.
  const Voice* FindVoice(VoiceId voice) const;
  int activeVoiceCount() const { return static_cast<int>(voices_.size()); }
  // Voices started since the device was made.
  int playCount() const { return playCount_; }
  bool isPaused() const { return isPaused_; }

 private:
  std::map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  int playCount_ = 0;
  bool isPaused_ = false;
};

}  // namespace engine
