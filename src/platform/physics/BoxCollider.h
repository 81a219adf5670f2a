#pragma once
// A box collider: centre and size in the object's local space (scaled by the object's scale).
// Both may change at run time; the world picks the change up before its next step or query.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) = default;

  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  // Full edge lengths in metres; negative lengths are taken as their magnitude.
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

  ColliderShape shape() const override;
  bool ContainsPoint(Vector3 worldPoint) const override;

 protected:
  Bounds LocalBounds() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one;
};

}  // namespace engine
