/*
 * Scales both speeds by the frame's game time and applies them as two turns, x before y.
 */
#include "gameplay/Rotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace brine {

void Rotator::Update() {
  float dt = engine::Time::deltaTime();
  transform()->Rotate(engine::Vector3(rightSpeed * dt, 0.0f, 0.0f));
  transform()->Rotate(engine::Vector3(0.0f, upSpeed * dt, 0.0f));
}

}  // namespace brine
