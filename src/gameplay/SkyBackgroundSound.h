#pragma once
// Keeps the sea's background loop in step with the sky the scene shows: when it starts, and
// whenever the sky changes between the night sky and any other, it asks the sound facade's
// PlayBackgroundSound for day or night. Nothing in the run's own rules picks the loop; this is
// the scene's choice, made from what the player sees.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Material;
}  // namespace engine

namespace brine {

class SoundManager;

class SkyBackgroundSound : public engine::Component {
 public:
  engine::Ref<SoundManager> soundManager;
  // The sky that means night; every other sky (or none) plays the day loop.
  std::shared_ptr<engine::Material> nightSkybox;

  // The loop last asked for; false before Start.
  bool isPlayingDay() const { return isDay_; }

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
  void Update() override;

 private:
  bool IsNightShown() const;
  void Play(bool isDay);

  bool isDay_ = false;
  bool hasStarted_ = false;
};

}  // namespace brine
