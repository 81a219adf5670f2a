/*
 * Runs one playback of a clip on a device voice. Play captures the clip and loop flag and joins
 * the AudioSystem's playing list; Advance then moves the clock, wraps or ends the playback and
 * pushes volume changes. Stop takes the source off the list itself, while an end found in Advance
 * is reported by returning false, so that the system drops the entry.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

float ClampPitch(float pitch) { return std::clamp(pitch, 0.01f, 3.0f); }

}  // namespace

// The playback fields are left out and take their defaults, so a copy of a playing source starts
// stopped, with no voice. A new setting has to be listed here to be copied.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      rolloffMode(other.rolloffMode),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      spatialBlend(other.spatialBlend),
      bus(other.bus),
      isMuffledUnderwater(other.isMuffledUnderwater) {}

void AudioSource::Play() {
  if (!clip) {
    Log::Write("AudioSource.Play: no clip on '" + gameObject()->name() + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Write("AudioSource.Play: '" + gameObject()->name() + "' is not active and enabled");
    return;
  }
  AudioSystem &system = Engine::Current().GetSystem<AudioSystem>();
  // On a restart the source is already in the playing list; adding it again would advance it twice
  // a frame.
  if (isPlaying_) {
    system.device().Stop(voice_);
  } else {
    system.AddPlaying(this);
  }
  isPlaying_ = true;
  time_ = 0.0f;
  startedAt_ = Time::timeAsDouble();
  playingClip_ = clip;
  isLoopingPlayback_ = loop;
  sentVolume_ = EffectiveVolume();
  voice_ = system.device().Play(playingClip_, isLoopingPlayback_, sentVolume_, ClampPitch(pitch));
}

void AudioSource::Stop() {
  if (!isPlaying_) return;
  Engine::Current().GetSystem<AudioSystem>().RemovePlaying(this);
  EndPlayback();
}

// Leaves the playing list alone, because Advance calls this while the system is compacting that
// list.
void AudioSource::EndPlayback() {
  if (voice_ != 0) Engine::Current().GetSystem<AudioSystem>().device().Stop(voice_);
  isPlaying_ = false;
  voice_ = 0;
  time_ = 0.0f;
  playingClip_.reset();
}

bool AudioSource::Advance(float dt, double gameTime) {
  // The frame that started the playback only counts the time since it started.
  dt = std::min(dt, static_cast<float>(std::max(0.0, gameTime - startedAt_)));
  time_ += dt * ClampPitch(pitch);
  float length = playingClip_->length();
  if (time_ >= length) {
    // A zero-length clip ends even when looping, since fmod by 0 would give NaN.
    if (!isLoopingPlayback_ || length <= 0.0f) {
      EndPlayback();
      return false;
    }
    time_ = std::fmod(time_, length);
  }
  PushVolume();
  return true;
}

void AudioSource::PushVolume() {
  float effective = EffectiveVolume();
  if (effective == sentVolume_) return;
  sentVolume_ = effective;
  Engine::Current().GetSystem<AudioSystem>().device().SetVolume(voice_, effective);
}

// With minDistance 1 and maxDistance 5, a distance of 2 gives (5 - 2) / (5 - 1) = 0.75 in linear
// mode and 1 / 2 = 0.5 in logarithmic mode.
float AudioSource::RolloffGain(float distance) const {
  float minD = std::max(minDistance, 0.0001f);
  float maxD = std::max(maxDistance, minD);
  if (distance <= minD) return 1.0f;
  if (rolloffMode == AudioRolloffMode::kLinear) {
    if (maxD <= minD) return 0.0f;
    return std::clamp((maxD - distance) / (maxD - minD), 0.0f, 1.0f);
  }
  return minD / std::min(distance, maxD);
}

float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  AudioSystem &system = Engine::Current().GetSystem<AudioSystem>();
  float gain = system.masterVolume(bus);
  AudioListener *listener = system.listener();
  if (listener) {
    float distance = Vector3::Distance(transform()->position(), listener->transform()->position());
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // At blend 0.5, a roll-off of 0.2 gives 0.5 + 0.5 * 0.2 = 0.6.
    gain *= 1.0f - blend + blend * RolloffGain(distance);
  }
  return std::clamp(volume, 0.0f, 1.0f) * gain;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Has no effect if OnDisable has already stopped the playback.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
