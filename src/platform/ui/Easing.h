#pragma once
// Easing curves for tweens: each maps the elapsed fraction t of a tween to the fraction of the way
// travelled. Every curve starts at 0 and ends at 1 exactly; t outside [0, 1] is clamped first, so a
// late last frame never overshoots its target.

namespace engine {

enum class EaseType { kLinear, kEaseInQuad, kEaseOutQuad, kEaseInOutQuad, kEaseInOutSine };

class Easing {
 public:
  static float Evaluate(EaseType type, float t);
  static const char* Name(EaseType type);
};

}  // namespace engine
