/*
 * Plays one flash from a countdown in remaining_. A bite sets the countdown and activates the
 * object, Update derives panel alpha and bar colour from the share left, and Finish deactivates
 * the object, which leads to OnDisable, where the bar's colour is restored.
 */
#include "gameplay/DamageVignette.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

namespace brine {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

void DamageVignette::OnOrcaBitten(int32_t /*damage*/) {
  if (!(seconds > 0.0f)) return;
  // The colour is saved only for an untinted bar. A second bite during the flash would otherwise
  // save a half-blinked colour as the bar's own.
  if (engine::Widget* fill = barFill.get(); fill != nullptr && !isBarTinted_) {
    barColor_ = fill->color;
    isBarTinted_ = true;
  }
  remaining_ = seconds;
  if (auto* panel = GetComponent<engine::Panel>()) panel->alpha = 1.0f;
  gameObject()->SetActive(true);
}

void DamageVignette::Update() {
  if (remaining_ <= 0.0f) {
    Finish();
    return;
  }
  remaining_ = std::max(remaining_ - engine::Time::unscaledDeltaTime(), 0.0f);
  const float left = remaining_ / seconds;
  if (auto* panel = GetComponent<engine::Panel>()) panel->alpha = left;
  if (engine::Widget* fill = barFill.get(); fill != nullptr && isBarTinted_) {
    const float done = 1.0f - left;
    // The absolute sine gives one hump per blink: with barBlinks at 2 it peaks at a quarter and
    // three quarters of the flash and is zero at the start, middle and end.
    const float blink = std::fabs(std::sin(kPi * static_cast<float>(barBlinks) * done));
    fill->color = engine::Color::Lerp(barColor_, barFlashColor.WithAlpha(barColor_.a), blink);
  }
  if (remaining_ <= 0.0f) Finish();
}

void DamageVignette::OnDisable() {
  // Hidden mid-flash (the scene is left, the object switched off): the bar keeps its colour.
  remaining_ = 0.0f;
  if (engine::Widget* fill = barFill.get(); fill != nullptr && isBarTinted_)
    fill->color = barColor_;
  isBarTinted_ = false;
}

void DamageVignette::Finish() {
  remaining_ = 0.0f;
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void DamageVignette::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("barFill", barFill);
}

}  // namespace brine
