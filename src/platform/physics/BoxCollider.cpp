/*
 * Holds a box as a centre and a size in local space and derives the collision shape, the bounds
 * and the point test from them. The setters report a change only when a value really differs.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
  if (center_.x == center.x && center_.y == center.y && center_.z == center.z) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  // Signs are dropped, as a negative half size would make ContainsPoint reject every point.
  const Vector3 magnitude{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  if (size_.x == magnitude.x && size_.y == magnitude.y && size_.z == magnitude.z) return;
  size_ = magnitude;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShapeKind::kBox;
  result.centerX = center_.x;
  result.centerY = center_.y;
  result.centerZ = center_.z;
  result.sizeX = size_.x;
  result.sizeY = size_.y;
  result.sizeZ = size_.z;
  return result;
}

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
  // Testing in local space lets a rotated box be compared axis by axis.
  const Vector3 local = transform()->InverseTransformPoint(worldPoint) - center_;
  const Vector3 half = size_ * 0.5f;
  // Faces count as inside: with size 2, a local offset of exactly 1 passes.
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
         std::fabs(local.z) <= half.z;
}

Bounds BoxCollider::LocalBounds() const { return Bounds(center_, size_); }

}  // namespace engine
