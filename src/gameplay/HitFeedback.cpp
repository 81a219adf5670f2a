/*
 * Keeps a list of renderers that are flashing and fades each one in real time. A bite adds the
 * creature's renderers to the list or restarts those already in it, and Update lowers their share
 * until they leave. The two camera shakes are handed on at once and keep no state here.
 */
#include "gameplay/HitFeedback.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "gameplay/CameraShake.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/rendering/Renderer.h"

namespace brine {

void HitFeedback::OnBiteLanded(Enemy& creature, bool /*isKill*/) {
  // Bodies may carry several meshes (shell, fins); they flash as one.
  for (engine::Renderer* renderer : creature.GetComponentsInChildren<engine::Renderer>()) {
    // One entry per renderer: a second entry would fade on its own clock and overwrite the
    // restarted flash.
    auto known = std::find_if(flashes_.begin(), flashes_.end(), [renderer](const Flash& flash) {
      return flash.renderer == renderer;
    });
    if (known != flashes_.end()) {
      known->remaining = flashSeconds;
    } else {
      flashes_.push_back({renderer, flashSeconds});
    }
    SetFlash(*renderer, 1.0f);
  }
  if (cameraShake) cameraShake->Shake(biteShakeAmplitude, biteShakeSeconds);
}

void HitFeedback::OnOrcaBitten(int32_t /*damage*/) {
  if (thudSource) thudSource->Play();
  if (cameraShake) cameraShake->Shake(bittenShakeAmplitude, bittenShakeSeconds);
}

void HitFeedback::SetFlash(engine::Renderer& renderer, float share) const {
  renderer.presentationFlash = flashColor.WithAlpha(flashStrength * share);
}

void HitFeedback::Update() {
  if (flashes_.empty()) return;
  const float step = engine::Time::unscaledDeltaTime();
  for (Flash& flash : flashes_) {
    flash.remaining -= step;
    engine::Renderer* renderer = flash.renderer.get();
    if (renderer == nullptr) continue;
    // With flashSeconds 0.08 and 0.06 left the share is 0.75, so the alpha is 0.85 × 0.75, about
    // 0.64.
    const float share = flashSeconds > 0.0f ? std::max(flash.remaining, 0.0f) / flashSeconds : 0.0f;
    SetFlash(*renderer, share);
  }
  // Runs after the loop, so an expired flash has already been written with share 0 and leaves no
  // tint.
  std::erase_if(flashes_, [](const Flash& flash) {
    return flash.remaining <= 0.0f || flash.renderer.get() == nullptr;
  });
}

void HitFeedback::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("cameraShake", cameraShake);
  fields.Require("thudSource", thudSource);
}

}  // namespace brine
