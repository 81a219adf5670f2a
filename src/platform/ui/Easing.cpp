/*
 * Maps a tween's elapsed fraction to eased progress, and gives each curve a printable name.
 */
#include "platform/ui/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

float Easing::Evaluate(EaseType type, float t) {
  // NaN would travel into positions and never leave them.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (type) {
    case EaseType::kLinear:
      return t;
    case EaseType::kEaseInQuad:
      return t * t;
    case EaseType::kEaseOutQuad:
      return t * (2.0f - t);
    case EaseType::kEaseInOutQuad:
      // Two parabolas joined at the midpoint, where both give 0.5: t = 0.25 yields 0.125 and t =
      // 0.75 yields 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::kEaseInOutSine:
      return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return t;
}

const char* Easing::Name(EaseType type) {
  switch (type) {
    case EaseType::kLinear:
      return "linear";
    case EaseType::kEaseInQuad:
      return "easeInQuad";
    case EaseType::kEaseOutQuad:
      return "easeOutQuad";
    case EaseType::kEaseInOutQuad:
      return "easeInOutQuad";
    case EaseType::kEaseInOutSine:
      return "easeInOutSine";
  }
  return "unknown";
}

}  // namespace engine
