/*
 * Runs the plain button's behaviour first in each override, then repeats the colour change on the
 * additional widget.
 */
#include "menus/UIButtonExtended.h"

#include "platform/ui/TweenColor.h"
#include "platform/ui/Widget.h"

namespace brine {

engine::Color UIButtonExtended::AdditionalColorOf(engine::ButtonState state) const {
  switch (state) {
    case engine::ButtonState::kDisabled:
      return additionalDisabled;
    case engine::ButtonState::kPressed:
      return additionalPressed;
    case engine::ButtonState::kHover:
      return additionalHover;
    // Leaves the switch for the shared return, which also covers a value outside the enumeration.
    case engine::ButtonState::kNormal:
      break;
  }
  return additionalNormal;
}

void UIButtonExtended::OnInit() {
  engine::Button::OnInit();
  // Takes the widget's scene colour as its normal one, replacing whatever additionalNormal held.
  if (engine::Widget* target = additionalTarget) additionalNormal = target->color;
}

void UIButtonExtended::OnStateChanged(engine::ButtonState state, bool instant) {
  engine::Button::OnStateChanged(state, instant);
  engine::Widget* target = additionalTarget;
  if (!target) return;
  engine::TweenColor* tween =
      engine::TweenColor::Begin(target, instant ? 0.0f : duration, AdditionalColorOf(state));
  // An instant change is finished here, so the colour does not wait for the tween's next update.
  if (tween && instant) tween->Finish();
}

void UIButtonExtended::RemapReferences(const engine::CloneMap& map) {
  engine::Button::RemapReferences(map);
  additionalTarget = map.Remap(additionalTarget);
}

}  // namespace brine
