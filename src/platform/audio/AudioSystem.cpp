#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (engine teardown order) must not call back
  // into it.
  for (AudioSource *source : playing_) {
    source->isPlaying_ = false;
    source->voice_ = 0;
    source->playingClip_.reset();
  }
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  for (AudioSource *source : playing_) device_->Stop(source->voice_);
  device_ = std::move(device);
  isDevicePaused_ = false;
  for (AudioSource *source : playing_) {
    source->voice_ = device_->Play(source->playingClip_, source->isLoopingPlayback_,
                                   source->sentVolume_, std::clamp(source->pitch, 0.01f, 3.0f));
  }
}

void AudioSystem::SetMasterVolume(AudioBus bus, float volume) {
  // NaN would pass a clamp and silence nothing or everything depending on the device.
  float clamped = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  (bus == AudioBus::kMusic ? musicVolume_ : effectsVolume_) = clamped;
}

float AudioSystem::masterVolume(AudioBus bus) const {
  return bus == AudioBus::kMusic ? musicVolume_ : effectsVolume_;
}

void AudioSystem::AfterLateUpdate() {
  bool shouldPause = Time::timeScale() == 0.0f;
  if (shouldPause != isDevicePaused_) {
    isDevicePaused_ = shouldPause;
    device_->SetPaused(shouldPause);
  }
  float dt = Time::deltaTime();
  double now = Time::timeAsDouble();
  // Advance runs no game code, so the list cannot change under the loop except
  // by the erasures done here.
  size_t kept = 0;
  for (AudioSource *source : playing_) {
    if (source->Advance(dt, now)) playing_[kept++] = source;
  }
  playing_.resize(kept);
  EaseMuffle();
}

void AudioSystem::EaseMuffle() {
  const float target = isMuffled_ ? 1.0f : 0.0f;
  const float step = muffleSeconds > 0.0f ? Time::unscaledDeltaTime() / muffleSeconds : 1.0f;
  muffle_ = muffle_ < target ? std::min(target, muffle_ + step) : std::max(target, muffle_ - step);
  // Sent every frame: a voice started this frame takes the muffle at once.
  for (AudioSource* source : playing_) {
    device_->SetMuffle(source->voice_, source->isMuffledUnderwater ? muffle_ : 0.0f);
  }
}

void AudioSystem::AddPlaying(AudioSource *source) { playing_.push_back(source); }

void AudioSystem::RemovePlaying(AudioSource *source) {
  auto it = std::find(playing_.begin(), playing_.end(), source);
  if (it != playing_.end()) playing_.erase(it);
}

void AudioSystem::AddListener(AudioListener *listener) {
  RemoveListener(listener);
  listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener *listener) { std::erase(listeners_, listener); }

}  // namespace engine
