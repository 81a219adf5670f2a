#include "gameplay/BrineSlider.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"

namespace brine {

BrineSlider::BrineSlider() {
  RegisterMethod(kAssignSlider, &BrineSlider::AssignSlider);
  RegisterMethod(kUpdateSlider, &BrineSlider::UpdateSlider);
}

void BrineSlider::Start() { AssignSlider(); }

void BrineSlider::AssignSlider() {
  if (!slider) slider = GetComponent<engine::ProgressBar>();
}

void BrineSlider::Init(float val) {
  maxValue = val;
  changingVal = val;
  AssignSlider();
  canUpdateSlider = true;
}

void BrineSlider::UpdateSlider() {
  if (!canUpdateSlider) return;
  changingVal -= engine::Time::deltaTime();
  // A zero maximum would divide to NaN; the bar reads that as empty, which is what it is.
  if (slider) slider->SetValue(maxValue > 0.0f ? changingVal / maxValue : 0.0f);
  if (changingVal <= 0.0f) {
    canUpdateSlider = false;
    SliderEmpty.Raise();
  }
}

void BrineSlider::UpdateSliderValue(float val) { changingVal = std::max(changingVal - val, 0.0f); }

void BrineSlider::SetValue(int32_t curValue, int32_t maxValue) {
  AssignSlider();
  // Checked at the scene's load: a bar of its own or one given.
  if (!BRINE_ASSERT(slider, "BrineSlider - no progress bar to show " + std::to_string(curValue) +
                                "/" + std::to_string(maxValue))) {
    return;
  }
  if (maxValue == 0) {
    slider->SetValue(0.0f);
    return;
  }
  slider->SetValue(static_cast<float>(curValue) / static_cast<float>(maxValue));
}

void BrineSlider::DeclareRequiredFields(engine::RequiredFields& fields) const {
  // Its own object's bar serves when none is given (AssignSlider).
  fields.RequireThat("slider", slider || GetComponent<engine::ProgressBar>() != nullptr);
}

}  // namespace brine
