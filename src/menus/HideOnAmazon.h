#pragma once
// Marks scene objects that an Amazon store build would treat differently. Only builds for the
// other stores exist (Controller::isAmazon is false), and there it does nothing.
#include "platform/core/Component.h"

namespace brine {

class HideOnAmazon : public engine::Component {};

}  // namespace brine
