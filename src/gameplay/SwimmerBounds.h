#pragma once
// The box a swimmer's rules measure from (the centre its ground ray, sensing sphere and
// obstacle ray start at): the world bounds of its collider, or, without one, an empty box at
// its position.
#include "platform/math/Bounds.h"

namespace engine {
class Component;
}  // namespace engine

namespace brine {

class SwimmerBounds {
 public:
  static engine::Bounds Of(const engine::Component& swimmer);
};

}  // namespace brine
