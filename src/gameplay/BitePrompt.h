#pragma once
// The "Bite!" prompt by the attack button: shown exactly while a run is in progress and a
// living creature is within the orca's bite reach (BrinePlayer::HasBiteTarget), so the player
// learns when a press will land. It shows and hides its label (the widget's enabled flag) and
// gives it a gentle pulse; it reads the run and the orca and changes neither.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace brine {

class BrinePlayer;

class BitePrompt : public engine::Component {
 public:
  BitePrompt() = default;
  BitePrompt(const BitePrompt& other) = default;

  engine::Ref<engine::Label> label;
  engine::Ref<BrinePlayer> player;
  // Pulses per second and the largest extra scale of the pulse.
  float pulseRate = 2.5f;
  float pulseScale = 0.12f;

  bool IsShown() const { return isShown_; }

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
  // After the frame's updates, so a run that ended or a creature that died this frame counts.
  void LateUpdate() override;

 private:
  void Show(bool shown);

  bool isShown_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace brine
