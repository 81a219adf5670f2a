#pragma once
// A button that also tints a second widget (an icon or caption over it) with its own set of state
// colours, over the button's own transition duration. additionalNormal becomes the second
// widget's colour when the button initialises.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"

namespace engine {
class Widget;
}  // namespace engine

namespace brine {

class UIButtonExtended : public engine::Button {
 public:
  // May be empty: then the button behaves as a plain one.
  engine::Ref<engine::Widget> additionalTarget;
  engine::Color additionalNormal = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  engine::Color additionalHover = engine::Color::FromBytes(225, 200, 150);
  engine::Color additionalPressed = engine::Color::FromBytes(183, 163, 123);
  engine::Color additionalDisabled = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);

  engine::Color AdditionalColorOf(engine::ButtonState state) const;

 protected:
  void OnInit() override;
  void OnStateChanged(engine::ButtonState state, bool instant) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
