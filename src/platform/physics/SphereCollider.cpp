/*
 * Describes a sphere to the physics and answers point and bounds queries about it. The setters
 * report ShapeChanged only when a value really differs. shape() and LocalBounds() give unscaled
 * local values, while ContainsPoint and bounds() apply the transform and ScaleFactor.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
  if (center_.x == center.x && center_.y == center.y && center_.z == center.z) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  // Folded before the comparison, so setting -0.5 over 0.5 counts as no change.
  radius = std::fabs(radius);
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShapeKind::kSphere;
  result.centerX = center_.x;
  result.centerY = center_.y;
  result.centerZ = center_.z;
  result.radius = radius_;
  return result;
}

float SphereCollider::ScaleFactor() const {
  const Vector3 scale = transform()->lossyScale();
  // A scale of (1, -3, 2) gives 3, so a radius of 0.5 becomes 1.5 in the world.
  return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

bool SphereCollider::ContainsPoint(Vector3 worldPoint) const {
  const float worldRadius = radius_ * ScaleFactor();
  const Vector3 offset = worldPoint - transform()->TransformPoint(center_);
  // Compares squares to avoid a square root; a point exactly on the surface counts as inside.
  return offset.sqrMagnitude() <= worldRadius * worldRadius;
}

Bounds SphereCollider::bounds() const {
  const float worldRadius = radius_ * ScaleFactor();
  return Bounds(transform()->TransformPoint(center_), Vector3::one * (2.0f * worldRadius));
}

Bounds SphereCollider::LocalBounds() const {
  return Bounds(center_, Vector3::one * (2.0f * radius_));
}

}  // namespace engine
