#pragma once
// What a landed bite feels like: the bitten creature's meshes flash white for a moment and the
// camera gives a small shake; when a creature's bite lands on the orca, a short low thud and a
// heavier shake. The bite sound itself is the orca's own attack source, which it plays on every
// landed bite. Presentation only: the flash is each renderer's presentationFlash and the shake a
// CameraShake, neither of which any rule reads. Lives on an object that stays active for the
// run; flashes fade in real time.
#include <vector>

#include "gameplay/RunFeedbackListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {
class AudioSource;
class Renderer;
}  // namespace engine

namespace brine {

class CameraShake;

class HitFeedback : public RunFeedbackListener {
 public:
  HitFeedback() = default;
  HitFeedback(const HitFeedback& other) = default;

  engine::Ref<CameraShake> cameraShake;
  // Played when the orca is bitten; may be missing.
  engine::Ref<engine::AudioSource> thudSource;
  engine::Color flashColor = engine::Color::white;
  // Seconds of real time a bitten creature shows the flash, fading out over them.
  float flashSeconds = 0.08f;
  // Share of the lit colour the flash replaces at its start.
  float flashStrength = 0.85f;
  // Metres and seconds of the shake of a landed bite and of a bite on the orca.
  float biteShakeAmplitude = 0.15f;
  float biteShakeSeconds = 0.12f;
  float bittenShakeAmplitude = 0.3f;
  float bittenShakeSeconds = 0.25f;

  void OnBiteLanded(Enemy& creature, bool isKill) override;
  void OnOrcaBitten(int32_t damage) override;

  // Renderers flashing now.
  int flashingCount() const { return static_cast<int>(flashes_.size()); }

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Update() override;

 private:
  struct Flash {
    engine::Ref<engine::Renderer> renderer;
    float remaining = 0.0f;
  };

  void SetFlash(engine::Renderer& renderer, float share) const;

  std::vector<Flash> flashes_;
};

}  // namespace brine
