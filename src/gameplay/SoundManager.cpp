/*
 * Plays all sounds through audio sources on the main camera's object, in two ways. Jingles each
 * get a temporary source that is added, played and then destroyed, so they can overlap. The
 * background loop instead reuses a source the camera must already have and swaps its clip. Without
 * a main camera both ways write to the log and play nothing.
 */
#include "gameplay/SoundManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rendering/Camera.h"

namespace brine {

namespace {

engine::GameObject* MainCameraObject() {
  engine::Camera* camera = engine::Camera::main();
  return camera != nullptr ? camera->gameObject() : nullptr;
}

}  // namespace

SoundManager::SoundManager() {
  // Ties each constant to its method; a method left out here could not be reached through its
  // constant.
  RegisterMethod(kPlayBackgroundSound, &SoundManager::PlayBackgroundSound);
  RegisterMethod(kPlayBattleStartSound, &SoundManager::PlayBattleStartSound);
  RegisterMethod(kPlayWinSound, &SoundManager::PlayWinSound);
  RegisterMethod(kPlayLoseSound, &SoundManager::PlayLoseSound);
  RegisterMethod(kPlayFamilySound, &SoundManager::PlayFamilySound);
  RegisterMethod(kPlayBossSound, &SoundManager::PlayBossSound);
}

// Adds a new source on every call, so the caller must see to its removal, as PlayTempSource does.
// Returns null when there is no main camera.
engine::AudioSource* SoundManager::GetAudioSource(const engine::AudioClipPtr& clip) {
  engine::GameObject* cameraObject = MainCameraObject();
  if (cameraObject == nullptr) {
    engine::Log::Write("SoundManager - no main camera to play " +
                       (clip ? clip->name() : std::string("a missing clip")));
    return nullptr;
  }
  auto* source = cameraObject->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->playOnAwake = false;
  source->rolloffMode = engine::AudioRolloffMode::kLinear;
  // The source is destroyed after one clip length, so a looping jingle would be cut off there.
  source->loop = false;
  source->volume = kTempSourceVolume;
  // Jingles are short pieces of music: the music volume is theirs.
  source->bus = engine::AudioBus::kMusic;
  return source;
}

void SoundManager::PlayTempSource(const engine::AudioClipPtr& clip) {
  engine::AudioSource* source = GetAudioSource(clip);
  if (source == nullptr) return;
  // Destruction is delayed by the clip's length so that the jingle can finish; without it the
  // camera would gain one more component with each jingle.
  source->Play();
  // A missing clip cannot play; its source goes at the end of the frame instead of lingering.
  engine::Object::Destroy(source, clip ? clip->length() : 0.0f);
}

void SoundManager::PlayBattleStartSound() { PlayTempSource(battleStartClip); }
void SoundManager::PlayWinSound() { PlayTempSource(winClip); }
void SoundManager::PlayLoseSound() { PlayTempSource(loseClip); }
void SoundManager::PlayFamilySound() { PlayTempSource(familyClip); }
void SoundManager::PlayBossSound() { PlayTempSource(bossClip); }

void SoundManager::PlayBackgroundSound(bool isDay) {
  engine::GameObject* cameraObject = MainCameraObject();
  auto* source =
      cameraObject != nullptr ? cameraObject->GetComponent<engine::AudioSource>() : nullptr;
  if (source == nullptr) {
    engine::Log::Write("SoundManager - the main camera has no background audio source");
    return;
  }
  // The clip is set before Play, so the call starts the newly chosen loop.
  source->clip = isDay ? dayBackgroundClip : nightBackgroundClip;
  source->Play();
}

}  // namespace brine
