#pragma once
// The reward of a kill floating up from where the creature died ("+60" in meat orange), and
// the run's meat counter popping to a larger size and back as the meat lands. The labels are a
// small pool made by the scene, children of the UI root (positions in root units, anchor kNone);
// when all are in flight the oldest is reused. A kill out of the camera's view floats up beside
// the meat counter instead. Real time drives it all; nothing of the run reads these widgets.
#include <cstdint>
#include <vector>

#include "gameplay/RunFeedbackListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {
class Label;
class UIRoot;
}  // namespace engine

namespace brine {

class RewardPopup : public RunFeedbackListener {
 public:
  RewardPopup() = default;
  RewardPopup(const RewardPopup& other) = default;

  std::vector<engine::Ref<engine::Label>> labels;
  engine::Ref<engine::UIRoot> uiRoot;
  // The run's meat counter, popped on every kill; may be missing.
  engine::Ref<engine::Label> meatLabel;
  // Where a kill out of view floats up from, in root units.
  engine::Vector2 fallbackPosition{-420.0f, 230.0f};
  // Metres above the creature's position that the text starts from.
  float heightAboveCreature = 2.5f;
  engine::Color color = engine::Color::FromBytes(0xff, 0x9f, 0x1c);
  // UI units risen and seconds taken; the last fadeSeconds of them fade out.
  float rise = 60.0f;
  float seconds = 0.8f;
  float fadeSeconds = 0.5f;
  // The counter's largest scale and the seconds it takes to grow there and back.
  float popScale = 1.2f;
  float popSeconds = 0.25f;

  void OnCreatureKilled(Enemy& creature, int32_t reward) override;

  // Labels in flight now.
  int flyingCount() const;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Update() override;

 private:
  struct Flight {
    engine::Ref<engine::Label> label;
    engine::Vector2 start;
    float elapsed = 0.0f;
  };

  engine::Vector2 StartPoint(const Enemy& creature) const;
  void Place(Flight& flight) const;

  std::vector<Flight> flights_;
  float popElapsed_ = -1.0f;
};

}  // namespace brine
