/*
 * Keeps the settings common to colliders and tells the physics world when they change. Enabling
 * registers the collider and disabling unregisters it; in between, a setter that really changes a
 * value calls ShapeChanged, which raises the shape revision and has the world queue a rebuild.
 * World boxes are computed from the transform on demand and stay cached until the pose or shape
 * revision moves on.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

PhysicsWorld* ExistingWorld() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

// proxy_ is not copied, since it belongs to the source's own registration.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), friction_(other.friction_) {}

void Collider::SetFriction(float friction) {
  // NaN and infinity keep the current friction, while -2 becomes 0.
  const float kept = std::isfinite(friction) ? std::max(friction, 0.0f) : friction_;
  if (kept == friction_) return;
  friction_ = kept;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  if (t == boundsTransform_ && t->poseRevision() == boundsPoseRevision_ &&
      shapeRevision_ == boundsShapeRevision_) {
    return cachedBounds_;
  }
  // The box around the centre and the eight corners carried into the world.
  const Bounds local = LocalBounds();
  // Starts as a point and grows; corner 5 (binary 101) takes signs +1, -1, +1.
  Bounds world(t->TransformPoint(local.center), Vector3::zero);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                       corner & 4 ? 1.0f : -1.0f};
    world.Encapsulate(t->TransformPoint(local.center + Vector3::Scale(local.extents, sign)));
  }
  boundsTransform_ = t;
  boundsPoseRevision_ = t->poseRevision();
  boundsShapeRevision_ = shapeRevision_;
  cachedBounds_ = world;
  return world;
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsWorld>().Register(this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = ExistingWorld()) world->Unregister(this);
}

void Collider::ShapeChanged() {
  ++shapeRevision_;
  // The revision is already raised here, so bounds() recomputes even for a collider outside the
  // world.
  if (!proxy_) return;
  if (PhysicsWorld* world = ExistingWorld()) world->MarkChanged(this);
}

}  // namespace engine
