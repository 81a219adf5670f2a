/*
 * Each late update eases yaw and height from the object's own transform toward the target's,
 * rebuilds the position from them, and turns to the look-at transform last, once the new position
 * is set.
 */
#include "camera/SmoothFollow.h"

#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace brine {

void SmoothFollow::LateUpdate() {
  engine::Transform* followed = target.get();
  if (followed == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 targetPosition = followed->position();
  engine::Transform* self = transform();

  const float wantedYaw = followed->eulerAngles().y;
  const float wantedHeight = targetPosition.y + height;
  // At damping 3 and a 0.02 s frame the blend factor is 0.06, so a 90 degree gap closes by 5.4
  // degrees.
  const float yaw =
      engine::Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float climbed = engine::Mathf::Lerp(self->position().y, wantedHeight, heightDamping * dt);

  const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, yaw, 0.0f);
  // The turn is about the vertical axis alone, so the offset stays horizontal and y is set
  // separately.
  engine::Vector3 placed = targetPosition - (turn * engine::Vector3::forward) * distance;
  placed.y = fixYPos ? targetPosition.y : climbed;
  self->SetPosition(placed);

  if (engine::Transform* lookAt = lookAtTransform.get()) self->LookAt(lookAt);
}

void SmoothFollow::RemapReferences(const engine::CloneMap& map) {
  target = map.Remap(target.get());
  lookAtTransform = map.Remap(lookAtTransform.get());
}

}  // namespace brine
