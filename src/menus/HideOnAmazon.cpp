#include "menus/HideOnAmazon.h"

#include "gamedata/Controller.h"

namespace brine {

// The marker must stay inert until an Amazon build says what it should hide.
static_assert(!Controller::isAmazon, "HideOnAmazon has no Amazon behaviour yet");

}  // namespace brine
