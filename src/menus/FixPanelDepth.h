#pragma once
// A marker for panels whose drawing depth is fixed in the scene itself; at creation it removes
// itself from its object, with no other effect.
#include "platform/core/Component.h"

namespace brine {

class FixPanelDepth : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace brine
