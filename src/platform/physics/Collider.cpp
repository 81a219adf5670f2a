#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

PhysicsWorld* ExistingWorld() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), friction_(other.friction_) {}

void Collider::SetFriction(float friction) {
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
  // The centre and the eight corners carried up the parent chain together, each step the same
  // arithmetic Transform::TransformPoint does for one point.
  const Bounds local = LocalBounds();
  std::array<Vector3, 9> points;
  points[0] = local.center;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                       corner & 4 ? 1.0f : -1.0f};
    points[static_cast<size_t>(corner) + 1] = local.center + Vector3::Scale(local.extents, sign);
  }
  for (const Transform* level = t; level; level = level->parent()) {
    const Vector3 position = level->localPosition();
    const Quaternion rotation = level->localRotation();
    const Vector3 scale = level->localScale();
    for (Vector3& point : points) point = position + rotation * Vector3::Scale(scale, point);
  }
  Bounds world(points[0], Vector3::zero);
  for (size_t corner = 1; corner < points.size(); ++corner) world.Encapsulate(points[corner]);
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
  if (!proxy_) return;
  if (PhysicsWorld* world = ExistingWorld()) world->MarkChanged(this);
}

}  // namespace engine
