#pragma once
// A sphere collider: centre in the object's local space and a radius in metres, scaled by the
// largest axis of the object's scale. Both may change at run time.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) = default;

  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  // Negative radii are taken as their magnitude.
  void SetRadius(float radius);

  // The world centre plus the scaled radius on every axis, whatever the rotation.
  Bounds bounds() const override;
  ColliderShape shape() const override;
  bool ContainsPoint(Vector3 worldPoint) const override;

 protected:
  Bounds LocalBounds() const override;

 private:
  // Largest magnitude of the object's world scale.
  float ScaleFactor() const;

  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
