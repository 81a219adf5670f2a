#pragma once
// The base of every collider: a shape on an object that the physics world simulates and queries.
// Contract:
// - A collider takes part in the world while it is enabled and its object is active in the
//   hierarchy; disabling or deactivating it ends its contacts at the next physics step (the
//   partner still active is told; the departed object hears nothing).
// - attachedRigidbody is the nearest Rigidbody on the object or an ancestor; without one the
//   collider is static. A static collider moved by code follows at the next step or query.
// - isTrigger may change at any time: a trigger reports enter/exit instead of colliding.
// - friction (0.5 by default, not below 0) slows sliding contacts; two colliders in contact
//   slide with the product of theirs, so a collider of friction 0 lets everything glide. A
//   body slides with the friction of its first solid collider.
// - bounds() is the world axis-aligned box of the shape (object scale included), computed from
//   the transform, so it is meaningful also while the collider is not simulated.
// Subclasses describe their geometry through shape() and call ShapeChanged() when it changes.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  float friction() const { return friction_; }
  void SetFriction(float friction);

  Rigidbody* attachedRigidbody() const;
  // The world box enclosing LocalBounds() turned by the object's pose and scale; computed again
  // only after the pose or the shape changed.
  virtual Bounds bounds() const;
  virtual ColliderShape shape() const = 0;
  // True when the world point lies inside the shape (on its surface included). Height fields
  // have no inside.
  virtual bool ContainsPoint(Vector3 worldPoint) const = 0;
  // Changes whenever the shape does (a new size, centre or height field): with the transform's
  // worldPoseVersion it tells a kept query result that the collider is still as it was.
  uint64_t shapeRevision() const { return shapeRevision_; }

 protected:
  Collider() = default;
  // Copies the settings; the copy joins the world on its own when it becomes active.
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;
  // Tells the world to rebuild the simulation shape before its next step or query.
  void ShapeChanged();
  // The shape's local axis-aligned box (before scale); bounds() turns it into world space.
  virtual Bounds LocalBounds() const = 0;

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  float friction_ = 0.5f;
  // Counts shape changes; with the transform and its pose revision it keys the cached box.
  uint64_t shapeRevision_ = 0;
  mutable const Transform* boundsTransform_ = nullptr;
  mutable uint64_t boundsPoseRevision_ = 0;
  mutable uint64_t boundsShapeRevision_ = 0;
  mutable Bounds cachedBounds_;
  // Owned by the world while the collider takes part in it.
  ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
