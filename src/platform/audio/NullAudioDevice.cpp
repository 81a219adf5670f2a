/*
 * Keeps one map entry per voice: Play adds it, the setters overwrite its values and Stop erases
 * it, so even a voice that does not loop counts as active until stopped.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioDevice::Play(const AudioClipPtr& clip, bool loop, float volume, float pitch) {
  if (!clip) return 0;
  VoiceId id = nextVoice_++;
  voices_[id] = Voice{clip, loop, std::clamp(volume, 0.0f, 1.0f), pitch};
  ++playCount_;
  return id;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
  // Looked up with find because operator[] would add an empty voice for an unknown id.
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudioDevice::SetMuffle(VoiceId voice, float muffle) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.muffle = std::clamp(muffle, 0.0f, 1.0f);
}

const NullAudioDevice::Voice* NullAudioDevice::FindVoice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
