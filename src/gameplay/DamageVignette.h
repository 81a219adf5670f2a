#pragma once
// The red flash round the screen's edges and the blinking stamina bar when a creature's bite
// lands on the orca. Sits on the vignette's Panel (its edge bands are the panel's children):
// the panel is shown for `seconds` of real time, its alpha falling from 1 to 0, and the bar's
// fill blinks towards barFlashColor meanwhile, then gets its own colour back. Another bite
// during the flash starts it over. Presentation only: nothing of the run reads these widgets.
#include "gameplay/RunFeedbackListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {
class Panel;
class Widget;
}  // namespace engine

namespace brine {

class DamageVignette : public RunFeedbackListener {
 public:
  DamageVignette() = default;
  DamageVignette(const DamageVignette& other) = default;

  // The stamina bar's fill; may be missing.
  engine::Ref<engine::Widget> barFill;
  engine::Color barFlashColor = engine::Color::white;
  // Real time of the whole flash.
  float seconds = 0.3f;
  // Blinks of the bar within it.
  int barBlinks = 2;

  void OnOrcaBitten(int32_t damage) override;

  bool IsFlashing() const { return remaining_ > 0.0f; }

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Update() override;
  void OnDisable() override;

 private:
  void Finish();

  float remaining_ = 0.0f;
  engine::Color barColor_;
  bool isBarTinted_ = false;
};

}  // namespace brine
