#pragma once
// A layout marker the scenes carry on anchored widgets; the UI toolkit re-anchors every widget
// on each layout pass by itself, so at run time it does nothing.
#include "platform/core/Component.h"

namespace brine {

class AnchorUpdate : public engine::Component {};

}  // namespace brine
