#pragma once
// The handler type of the stamina bar's empty event: no arguments, no result.
#include <functional>

namespace brine {

using BrineSliderDelegate = std::function<void()>;

}  // namespace brine
