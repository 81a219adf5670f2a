#pragma once
// Shows another label's text on its own label: a second place for a number the menu keeps in
// one label (the meat balance, on the upgrades page beside the main page's). Copies late each
// frame, after the menu has written its labels; reads nothing else and writes only its text.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace brine {

class MirrorLabel : public engine::Component {
 public:
  MirrorLabel() = default;
  MirrorLabel(const MirrorLabel& other) = default;

  engine::Ref<engine::Label> source;
  // Null: the label on this object.
  engine::Ref<engine::Label> target;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void LateUpdate() override;
};

}  // namespace brine
