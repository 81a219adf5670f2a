#pragma once
// The scene-wide sounds of a run, played through audio sources on the main camera's object: the
// background loop (the camera's first source, set up by the scene) and one-shot jingles, each on
// a source of its own that is destroyed after its clip's length, so jingles may overlap.
// Without a main camera nothing plays and a line is logged.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace brine {

class SoundManager : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kPlayBackgroundSound = "PlayBackgroundSound";
  static constexpr const char* kPlayBattleStartSound = "PlayBattleStartSound";
  static constexpr const char* kPlayWinSound = "PlayWinSound";
  static constexpr const char* kPlayLoseSound = "PlayLoseSound";
  static constexpr const char* kPlayFamilySound = "PlayFamilySound";
  static constexpr const char* kPlayBossSound = "PlayBossSound";

  // Volume of the source of every jingle.
  static constexpr float kTempSourceVolume = 0.75f;

  SoundManager();

  engine::AudioClipPtr dayBackgroundClip;
  engine::AudioClipPtr nightBackgroundClip;
  engine::AudioClipPtr battleStartClip;
  engine::AudioClipPtr winClip;
  engine::AudioClipPtr loseClip;
  engine::AudioClipPtr familyClip;
  engine::AudioClipPtr bossClip;

  void PlayBackgroundSound(bool isDay);
  void PlayBattleStartSound();
  void PlayWinSound();
  void PlayLoseSound();
  void PlayFamilySound();
  void PlayBossSound();
  void PlayTempSource(const engine::AudioClipPtr& clip);
  // Null when there is no main camera.
  engine::AudioSource* GetAudioSource(const engine::AudioClipPtr& clip);
};

}  // namespace brine
