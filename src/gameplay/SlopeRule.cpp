/*
 * Casts down from the bounds' centre and either eases the body towards the ground's slope or
 * levels it.
 */
#include "gameplay/SlopeRule.h"

#include "gameplay/GroundProbe.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

namespace brine {

using engine::Quaternion;
using engine::Vector3;

bool SlopeRule::IsTiltingGround(const engine::Transform* ground) const {
  if (!ground) return false;
  return ground->CompareTag("Terrain") || (isTiltingOnWater && ground->CompareTag("Water"));
}

void SlopeRule::Apply(engine::Transform* body, const engine::Collider& collider,
                      GroundProbe* ground, float dt) const {
  const engine::Bounds bounds = collider.bounds();
  engine::RaycastHit hit;
  // Twice the half height reaches past the body: with extents.y of 1 the ray ends 1 below its
  // bottom.
  if (!ground->Cast(bounds.center, 2.0f * bounds.extents.y, layerMask, bounds.extents.y, &hit)) {
    return;
  }
  if (IsTiltingGround(hit.transform)) {
    const Quaternion rotation = body->rotation();
    // Multiplied on the left, the turn from up to normal applies in world space, after the current
    // rotation.
    const Quaternion q = Quaternion::FromToRotation(body->up(), hit.normal) * rotation;
    const Vector3 qAngles = q.eulerAngles();
    // The quaternion's z component taken as degrees, not the Euler roll: kept as the game has it.
    const Quaternion goal = Quaternion::Euler(qAngles.x, qAngles.y, rotation.z);
    // With easing 1 and dt 0.02 the body covers 2% of the remaining way.
    body->SetRotation(Quaternion::Lerp(rotation, goal, easing * dt));
    return;
  }
  const Vector3 local = body->localEulerAngles();
  body->SetLocalEulerAngles(Vector3(0.0f, local.y, 0.0f));
}

}  // namespace brine
