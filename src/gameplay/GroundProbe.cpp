#include "gameplay/GroundProbe.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace brine {

namespace {

bool IsSameBits(engine::Vector3 a, engine::Vector3 b) {
  // Exact on purpose: a ray moved by the least bit may find other ground.
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool TakesPart(const engine::Collider& collider) {
  return collider.enabled() && collider.gameObject()->activeInHierarchy();
}

}  // namespace

bool GroundProbe::IsKeptAnswerValid(engine::Vector3 origin, float length, int layerMask) const {
  if (!isKept_ || !IsSameBits(origin, origin_) || length != length_ || layerMask != layerMask_ ||
      engine::Physics::queriesHitTriggers() != doQueriesHitTriggers_) {
    return false;
  }
  const engine::Collider* ground = ground_.get();
  return ground && TakesPart(*ground) &&
         ground->transform()->poseRevision() == groundPoseRevision_ &&
         ground->shapeRevision() == groundShapeRevision_;
}

bool GroundProbe::Cast(engine::Vector3 origin, float length, int layerMask, float bodyHalfHeight,
                       engine::RaycastHit* hit) {
  if (IsKeptAnswerValid(origin, length, layerMask)) {
    *hit = hit_;
    return true;
  }
  ++castCount_;
  engine::RaycastHit found;
  const bool isHit =
      engine::Physics::Raycast(origin, engine::Vector3::down, &found, length, layerMask);
  *hit = found;
  // Ground within the swimmer's own half height: the ray to it runs inside the swimmer's body.
  isKept_ = isHit && found.collider && found.distance <= bodyHalfHeight;
  if (!isKept_) {
    ground_.reset();
    return isHit;
  }
  origin_ = origin;
  length_ = length;
  layerMask_ = layerMask;
  doQueriesHitTriggers_ = engine::Physics::queriesHitTriggers();
  hit_ = found;
  ground_ = found.collider;
  // The pose revision, not the version: a body the physics step moved changes only the former.
  groundPoseRevision_ = found.collider->transform()->poseRevision();
  groundShapeRevision_ = found.collider->shapeRevision();
  return true;
}

}  // namespace brine
