#pragma once
// A countdown gauge on a progress bar: the stamina bar of a run. Init fills it; UpdateSlider
// drains it by the frame time and, once the value is at or below zero, stops and raises
// SliderEmpty exactly once; UpdateSliderValue lowers it without going below zero and leaves the
// display and the empty check to the next UpdateSlider. Nothing refills it but a new Init.
#include <cstdint>

#include "gameplay/BrineSliderEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/ProgressBar.h"

namespace brine {

class BrineSlider : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kAssignSlider = "AssignSlider";
  static constexpr const char* kUpdateSlider = "UpdateSlider";

  BrineSlider();

  BrineSliderEvent SliderEmpty;
  // Set by the scene, or taken from this object.
  engine::Ref<engine::ProgressBar> slider;
  bool canUpdateSlider = false;
  // Seconds.
  float maxValue = 0.0f;
  // Seconds; may dip below zero by at most one frame time before the gauge stops.
  float changingVal = 0.0f;

  void AssignSlider();
  void Init(float val);
  void UpdateSlider();
  void UpdateSliderValue(float val);
  void SetValue(int32_t curValue, int32_t maxValue);

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
};

}  // namespace brine
