/*
 * Measures a swimmer through its collider when it has one and falls back to its transform, so a
 * caller gets a centre either way.
 */
#include "gameplay/SwimmerBounds.h"

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace brine {

engine::Bounds SwimmerBounds::Of(const engine::Component& swimmer) {
  if (const engine::Collider* collider = swimmer.GetComponent<engine::Collider>()) {
    return collider->bounds();
  }
  return engine::Bounds(swimmer.transform()->position(), engine::Vector3::zero);
}

}  // namespace brine
