/*
 * Fades a widget by rewriting its color field on each update. Begin picks or adds the tween for
 * that widget and captures the starting colour, Update advances the clock and interpolates, and
 * Finish settles the end state for both Begin and Update.
 */
#include "platform/ui/TweenColor.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Widget.h"

namespace engine {

TweenColor* TweenColor::Begin(Widget* target, float duration, Color to) {
  if (!target) {
    Log::Write("TweenColor: no widget to tint");
    return nullptr;
  }
  TweenColor* tween = nullptr;
  for (TweenColor* existing : target->gameObject()->GetComponents<TweenColor>()) {
    // Matched by widget, not just by object, so several widgets on one object can fade
    // independently.
    if (existing->target_.get() == target) tween = existing;
  }
  if (!tween) {
    tween = target->gameObject()->AddComponent<TweenColor>();
    tween->target_ = target;
  }
  tween->from = target->color;
  tween->to = to;
  tween->duration = duration;
  tween->elapsed_ = 0.0f;
  // Finishing here sets the colour before Begin returns, without waiting for an update.
  if (duration <= 0.0f) {
    tween->Finish();
  } else {
    tween->SetEnabled(true);
  }
  return tween;
}

Color TweenColor::value() const {
  const Widget* target = target_;
  return target ? target->color : Color::white;
}

void TweenColor::SetValue(Color color) {
  if (Widget* target = target_) target->color = color;
}

float TweenColor::factor() const {
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void TweenColor::Finish() {
  // Moving the clock to the end makes isFinished() true and factor() 1 even when Finish is called
  // early.
  elapsed_ = std::max(duration, 0.0f);
  SetValue(to);
  SetEnabled(false);
}

void TweenColor::Update() {
  elapsed_ += isIgnoringTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (isFinished()) {
    Finish();
    return;
  }
  SetValue(Color::Lerp(from, to, factor()));
}

void TweenColor::RemapReferences(const CloneMap& map) { target_ = map.Remap(target_); }

}  // namespace engine
