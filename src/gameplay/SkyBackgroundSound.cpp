/*
 * Polls the skybox each frame and asks for a loop only when day or night differs from the last
 * request.
 */
#include "gameplay/SkyBackgroundSound.h"

#include "gameplay/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/rendering/RenderSettings.h"

namespace brine {

bool SkyBackgroundSound::IsNightShown() const {
  // Without the null test, an unset night sky would match an empty skybox and count as night.
  return nightSkybox != nullptr && engine::RenderSettings::skybox() == nightSkybox;
}

void SkyBackgroundSound::Play(bool isDay) {
  // Recorded even when the manager is missing, so the log gets one line per change, not per frame.
  isDay_ = isDay;
  hasStarted_ = true;
  if (SoundManager* sounds = soundManager) {
    sounds->PlayBackgroundSound(isDay);
  } else {
    engine::Log::Write("SkyBackgroundSound - no sound manager to play the background loop");
  }
}

void SkyBackgroundSound::Start() { Play(!IsNightShown()); }

void SkyBackgroundSound::Update() {
  const bool isDay = !IsNightShown();
  if (hasStarted_ && isDay != isDay_) Play(isDay);
}

void SkyBackgroundSound::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("soundManager", soundManager);
  fields.Require("nightSkybox", nightSkybox);
}

}  // namespace brine
