#pragma once
// A sound emitter on an object. Play starts the clip from its beginning on a device voice; the
// AudioSystem then counts the playback in game time (× pitch) after LateUpdate each frame and
// ends a non-looping playback once the clip's length has passed, so isPlaying() turns false after
// the clip's length in game time on every device, and never while the time scale is 0.
// Volume, roll-off and listener distance are applied every frame while playing; the clip and the
// loop flag in effect are those at Play (set the clip, then Play again to switch).
// Disabling, deactivating or destroying the source stops it; enabling it with playOnAwake set
// plays it. Instantiate copies the settings, not the playback.
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

enum class AudioRolloffMode {
  // Gain minDistance / distance beyond minDistance, held from maxDistance on.
  kLogarithmic,
  // Gain 1 up to minDistance, falling in a straight line to 0 at maxDistance.
  kLinear
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;

  // A missing clip, or a source that is not active and enabled, logs and does nothing.
  void Play();
  void Stop();
  bool isPlaying() const { return isPlaying_; }
  // Seconds of the clip played so far (game time × pitch).
  float time() const { return time_; }
  // The clip of the current playback; null when stopped.
  const AudioClipPtr& playingClip() const { return playingClip_; }
  // The device's voice of the current playback, 0 when stopped or the device refused it.
  VoiceId voice() const { return voice_; }

  // Gain of the distance to the listener alone, in [0, 1]; 1 without a listener.
  float RolloffGain(float distance) const;
  // volume × roll-off (blended by spatialBlend) × the bus's master volume × not muted: what the
  // device gets.
  float EffectiveVolume() const;

  AudioClipPtr clip;
  // Linear gain in [0, 1].
  float volume = 1.0f;
  // Playback rate; the clip lasts length / pitch. Kept in [0.01, 3].
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  AudioRolloffMode rolloffMode = AudioRolloffMode::kLogarithmic;
  // Metres from the listener.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  // 0 ignores distance (a 2D sound), 1 applies the roll-off fully.
  float spatialBlend = 1.0f;
  // Whose master volume applies: music (loops, jingles) or effects (everything else).
  AudioBus bus = AudioBus::kEffects;
  // Heard through the underwater muffle when the audio is muffled (AudioSystem::SetMuffled):
  // sounds of the world, the sea's ambience among them. Sounds of the screen (the menu's tune,
  // button clicks) clear it.
  bool isMuffledUnderwater = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  // Moves the playback on by dt of game time; false when it ended.
  bool Advance(float dt, double gameTime);
  void PushVolume();
  void EndPlayback();

  bool isPlaying_ = false;
  float time_ = 0.0f;
  double startedAt_ = 0.0;
  bool isLoopingPlayback_ = false;
  AudioClipPtr playingClip_;
  VoiceId voice_ = 0;
  // Last volume sent to the device; avoids a device call per source per frame.
  float sentVolume_ = -1.0f;
};

}  // namespace engine
