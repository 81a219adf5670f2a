#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Colliders without a body never meet each other; bodies (and the triggers riding on them) meet
// everything.
constexpr int kStaticGroup = 1 << 0;
constexpr int kMovingGroup = 1 << 1;
constexpr int kStaticMask = kMovingGroup;
constexpr int kMovingMask = kStaticGroup | kMovingGroup;

// btCollisionObject::getUserIndex() tells what its user pointer is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(rotation.normalized()), ToBt(position));
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Above Bullet's contact breaking distance (0.02 m), so a contact ends only by moving apart.
constexpr float kFieldBoxPadding = 0.1f;

}  // namespace

struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  // Registration order: stable ordering for queries.
  uint64_t serial = 0;
  BodyProxy* body = nullptr;
  bool needsRebuild = true;
  // Static colliders and triggers riding on a body have their own simulation object; solid
  // colliders of a body are children of the body's compound shape instead.
  std::unique_ptr<btCollisionShape> shape;
  // A height field's edges between its triangles; without it a body sliding or rolling across
  // the field catches on them, hops and loses contact.
  std::unique_ptr<btTriangleInfoMap> edgeInfo;
  std::unique_ptr<btCollisionObject> object;
  // Riders: pose relative to the body's origin.
  btTransform localToBody = btTransform::getIdentity();
  bool isBuiltAsTrigger = false;
  Vector3 builtScale;
  uint64_t transformVersion = ~uint64_t{0};
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  bool needsRebuild = true;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // By compound child index; null once that collider left (until the next rebuild).
  std::vector<ColliderProxy*> solids;
  std::vector<ColliderProxy*> riders;
  uint64_t transformVersion = ~uint64_t{0};
};

namespace {

BodyProxy* OwnerBody(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyTag) return static_cast<BodyProxy*>(object->getUserPointer());
  return static_cast<ColliderProxy*>(object->getUserPointer())->body;
}

// The collider behind a simulation object; for a body's compound the part and index name the
// child, as Bullet reports them for contacts and rays (part -1, index = child).
ColliderProxy* ColliderOf(const btCollisionObject* object, int part, int index) {
  if (object->getUserIndex() == kColliderTag) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
  }
  const BodyProxy* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body->solids.empty()) return nullptr;
  const int child =
      part == -1 && index >= 0 && index < static_cast<int>(body->solids.size()) ? index : 0;
  return body->solids[child];
}

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    const BodyProxy* bodyA = OwnerBody(objectA);
    if (bodyA && bodyA == OwnerBody(objectB)) return false;
    // Two colliders that nothing pushes only matter when one of them is a trigger.
    return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject() &&
             objectA->hasContactResponse() && objectB->hasContactResponse());
  }
};

// Turns the normal of a contact on an inner edge of a height field to the surface's own, so
// that only the field's outer edges push sideways.
bool SmoothHeightFieldContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                              int part0, int index0, const btCollisionObjectWrapper* wrap1,
                              int part1, int index1) {
  // Each call returns at once unless its first wrapper is the height field.
  btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
  btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
  return false;
}

struct PairKey {
  bool isTrigger;
  int lowId;
  int highId;
  auto operator<=>(const PairKey&) const = default;
};

struct PairRecord {
  Ref<Collider> low;
  Ref<Collider> high;
  std::vector<Vector3> contacts;
};

}  // namespace

struct StepState {
  BodyProxy* proxy;
  Vector3 position;
  Quaternion rotation;
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter pairFilter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  uint64_t nextSerial = 1;
  bool areAttachmentsDirty = true;
  std::map<PairKey, PairRecord> contacts;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    gContactAddedCallback = SmoothHeightFieldContact;
  }
  ~Impl() {
    for (auto& body : bodies) RemoveBody(*body);
    for (auto& collider : colliders) RemoveObject(*collider);
  }

  void RemoveObject(ColliderProxy& proxy) {
    if (proxy.object) world.removeCollisionObject(proxy.object.get());
    proxy.object.reset();
    proxy.shape.reset();
    proxy.edgeInfo.reset();
  }

  void RemoveBody(BodyProxy& proxy) {
    if (proxy.body) world.removeRigidBody(proxy.body.get());
    for (ColliderProxy* rider : proxy.riders) RemoveObject(*rider);
    proxy.riders.clear();
    proxy.solids.clear();
    proxy.body.reset();
    proxy.compound.reset();
    proxy.childShapes.clear();
  }

  ColliderProxy* Find(const Collider* collider) {
    for (auto& proxy : colliders) {
      if (proxy->collider == collider) return proxy.get();
    }
    return nullptr;
  }

  void Sync(Vector3 gravity);
  void ResolveAttachments();
  void RebuildStatic(ColliderProxy& proxy);
  void RebuildBody(BodyProxy& proxy, Vector3 gravity);
  void PushBodyPose(BodyProxy& proxy);
  void PushStaticPose(ColliderProxy& proxy);
  void ApplyBodySettings(BodyProxy& proxy, Vector3 gravity);
  bool NeedsBodyRebuild(const BodyProxy& proxy) const;
  std::map<PairKey, PairRecord> CollectContacts();
  static void BeforeStep(BodyProxy& proxy, float dt);
  static void AfterStep(const StepState& before);
};

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale) {
  const ColliderShape s = collider.shape();
  switch (s.kind) {
    case ColliderShapeKind::kBox: {
      const Vector3 half = Vector3::Scale(Vector3{s.sizeX, s.sizeY, s.sizeZ} * 0.5f, Abs(scale));
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ColliderShapeKind::kSphere: {
      const Vector3 a = Abs(scale);
      return std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
    }
    case ColliderShapeKind::kHeightField: {
      if (!s.heights) return nullptr;
      // Bullet drops a body's contact with the field as soon as the boxes around the body and
      // the field stop overlapping, and a flat field's box has no height at all: a body resting
      // on it would lose and regain its contact whenever the solver lifts it by a hair. The
      // padding is even, so the field's middle (where Bullet centres it) does not move.
      auto field = std::make_unique<btHeightfieldTerrainShape>(
          s.width, s.length, s.heights, btScalar(s.minHeight - kFieldBoxPadding),
          btScalar(s.maxHeight + kFieldBoxPadding), 1, false);
      field->setLocalScaling(btVector3(s.cellSize, 1.0f, s.cellSize));
      return field;
    }
  }
  return nullptr;
}

// World pose of the simulation shape: the shape's middle, which for a height field is the centre
// of its bounding box (Bullet centres the field there).
btTransform ShapePose(const Collider& collider) {
  const Transform* t = collider.transform();
  const ColliderShape s = collider.shape();
  if (s.kind == ColliderShapeKind::kHeightField) {
    const Vector3 middle{(s.width - 1) * s.cellSize * 0.5f, (s.minHeight + s.maxHeight) * 0.5f,
                         (s.length - 1) * s.cellSize * 0.5f};
    return Pose(t->position() + t->rotation() * middle, t->rotation());
  }
  return Pose(t->TransformPoint({s.centerX, s.centerY, s.centerZ}), t->rotation());
}

btTransform BodyPose(const Rigidbody& body) {
  return Pose(body.transform()->position(), body.transform()->rotation());
}

}  // namespace

void PhysicsWorld::Impl::Sync(Vector3 gravity) {
  if (areAttachmentsDirty) ResolveAttachments();
  for (auto& body : bodies) {
    if (!body->needsRebuild && NeedsBodyRebuild(*body)) body->needsRebuild = true;
    if (body->needsRebuild) RebuildBody(*body, gravity);
    PushBodyPose(*body);
  }
  for (auto& collider : colliders) {
    if (collider->body) continue;
    if (!collider->needsRebuild &&
        collider->transformVersion != collider->collider->transform()->worldPoseVersion() &&
        !(collider->builtScale == collider->collider->transform()->lossyScale())) {
      collider->needsRebuild = true;
    }
    if (collider->needsRebuild) RebuildStatic(*collider);
    PushStaticPose(*collider);
  }
}

void PhysicsWorld::Impl::ResolveAttachments() {
  areAttachmentsDirty = false;
  for (auto& collider : colliders) {
    Rigidbody* rigidbody = collider->collider->attachedRigidbody();
    BodyProxy* body = rigidbody ? rigidbody->proxy_ : nullptr;
    if (body == collider->body) continue;
    if (collider->body) collider->body->needsRebuild = true;
    RemoveObject(*collider);
    collider->body = body;
    collider->needsRebuild = true;
    if (body) body->needsRebuild = true;
  }
}

void PhysicsWorld::Impl::RebuildStatic(ColliderProxy& proxy) {
  RemoveObject(proxy);
  proxy.needsRebuild = false;
  const Collider& collider = *proxy.collider;
  proxy.builtScale = collider.transform()->lossyScale();
  proxy.isBuiltAsTrigger = collider.isTrigger();
  proxy.shape = MakeShape(collider, proxy.builtScale);
  if (!proxy.shape) return;
  proxy.object = std::make_unique<btCollisionObject>();
  proxy.object->setCollisionShape(proxy.shape.get());
  proxy.object->setUserPointer(&proxy);
  proxy.object->setUserIndex(kColliderTag);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (proxy.isBuiltAsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (collider.shape().kind == ColliderShapeKind::kHeightField) {
    proxy.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(static_cast<btHeightfieldTerrainShape*>(proxy.shape.get()),
                               proxy.edgeInfo.get());
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  }
  proxy.object->setCollisionFlags(flags);
  proxy.object->setWorldTransform(ShapePose(collider));
  world.addCollisionObject(proxy.object.get(), kStaticGroup, kStaticMask);
  proxy.transformVersion = collider.transform()->worldPoseVersion();
}

void PhysicsWorld::Impl::PushStaticPose(ColliderProxy& proxy) {
  const uint64_t version = proxy.collider->transform()->worldPoseVersion();
  if (!proxy.object || proxy.transformVersion == version) return;
  proxy.transformVersion = version;
  proxy.object->setWorldTransform(ShapePose(*proxy.collider));
  world.updateSingleAabb(proxy.object.get());
}

bool PhysicsWorld::Impl::NeedsBodyRebuild(const BodyProxy& proxy) const {
  if (!proxy.body) return false;
  const btTransform inverseBody = BodyPose(*proxy.rigidbody).inverse();
  for (const auto& collider : colliders) {
    if (collider->body != &proxy) continue;
    const Transform* t = collider->collider->transform();
    if (collider->transformVersion == t->worldPoseVersion()) continue;
    if (!(collider->builtScale == t->lossyScale())) return true;
    if (t == proxy.rigidbody->transform()) continue;
    // A child collider that moved relative to its body changes the body's shape.
    const btTransform local = inverseBody * ShapePose(*collider->collider);
    if (!(FromBt(local.getOrigin()) == FromBt(collider->localToBody.getOrigin())) ||
        !(FromBt(local.getRotation()) == FromBt(collider->localToBody.getRotation()))) {
      return true;
    }
  }
  return false;
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& proxy, Vector3 gravity) {
  RemoveBody(proxy);
  proxy.needsRebuild = false;
  Rigidbody& rigidbody = *proxy.rigidbody;
  const btTransform bodyPose = BodyPose(rigidbody);
  const btTransform inverseBody = bodyPose.inverse();
  proxy.compound = std::make_unique<btCompoundShape>();
  for (auto& collider : colliders) {
    if (collider->body != &proxy) continue;
    ColliderProxy& c = *collider;
    c.needsRebuild = false;
    c.builtScale = c.collider->transform()->lossyScale();
    c.isBuiltAsTrigger = c.collider->isTrigger();
    c.transformVersion = c.collider->transform()->worldPoseVersion();
    c.localToBody = inverseBody * ShapePose(*c.collider);
    if (c.collider->shape().kind == ColliderShapeKind::kHeightField) {
      Log::Write("TerrainCollider on \"" + c.collider->name() +
                 "\": height fields are static only; its Rigidbody ignores it");
      continue;
    }
    std::unique_ptr<btCollisionShape> shape = MakeShape(*c.collider, c.builtScale);
    if (!shape) continue;
    if (c.isBuiltAsTrigger) {
      c.shape = std::move(shape);
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setUserPointer(&c);
      c.object->setUserIndex(kColliderTag);
      c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      c.object->setActivationState(DISABLE_DEACTIVATION);
      c.object->setWorldTransform(bodyPose * c.localToBody);
      proxy.riders.push_back(&c);
    } else {
      proxy.compound->addChildShape(c.localToBody, shape.get());
      proxy.childShapes.push_back(std::move(shape));
      proxy.solids.push_back(&c);
    }
  }
  const bool isKinematic = rigidbody.isKinematic();
  const float mass = isKinematic ? 0.0f : rigidbody.mass();
  btVector3 inertia(0, 0, 0);
  if (!isKinematic) {
    if (proxy.compound->getNumChildShapes() > 0) {
      proxy.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy.compound.get(), inertia);
  info.m_startWorldTransform = bodyPose;
  proxy.body = std::make_unique<btRigidBody>(info);
  proxy.body->setUserPointer(&proxy);
  proxy.body->setUserIndex(kBodyTag);
  proxy.body->setActivationState(DISABLE_DEACTIVATION);
  if (isKinematic) {
    proxy.body->setCollisionFlags(proxy.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  world.addRigidBody(proxy.body.get(), kMovingGroup, kMovingMask);
  for (ColliderProxy* rider : proxy.riders) {
    world.addCollisionObject(rider->object.get(), kMovingGroup, kMovingMask);
  }
  ApplyBodySettings(proxy, gravity);
  proxy.transformVersion = rigidbody.transform()->worldPoseVersion();
}

// Settings that Bullet keeps per body; the world's gravity reaches a body only once it is added.
void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& proxy, Vector3 gravity) {
  const Rigidbody& rigidbody = *proxy.rigidbody;
  btRigidBody& body = *proxy.body;
  const RigidbodyConstraints flags = rigidbody.constraints();
  auto factor = [flags](RigidbodyConstraints axis) { return HasAll(flags, axis) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(factor(RigidbodyConstraints::kFreezePositionX),
                                 factor(RigidbodyConstraints::kFreezePositionY),
                                 factor(RigidbodyConstraints::kFreezePositionZ)));
  body.setAngularFactor(btVector3(factor(RigidbodyConstraints::kFreezeRotationX),
                                  factor(RigidbodyConstraints::kFreezeRotationY),
                                  factor(RigidbodyConstraints::kFreezeRotationZ)));
  body.setDamping(0.0f, 0.0f);
  if (rigidbody.useGravity() && !rigidbody.isKinematic()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::PushBodyPose(BodyProxy& proxy) {
  if (!proxy.body) return;
  const Transform* t = proxy.rigidbody->transform();
  const btTransform bodyPose = BodyPose(*proxy.rigidbody);
  if (proxy.transformVersion != t->worldPoseVersion()) {
    proxy.transformVersion = t->worldPoseVersion();
    proxy.body->setWorldTransform(bodyPose);
    proxy.body->setInterpolationWorldTransform(bodyPose);
    world.updateSingleAabb(proxy.body.get());
  }
  for (ColliderProxy* rider : proxy.riders) {
    rider->object->setWorldTransform(bodyPose * rider->localToBody);
    world.updateSingleAabb(rider->object.get());
  }
}

std::map<PairKey, PairRecord> PhysicsWorld::Impl::CollectContacts() {
  std::map<PairKey, PairRecord> found;
  const int manifoldCount = dispatcher.getNumManifolds();
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderProxy* a = ColliderOf(manifold->getBody0(), point.m_partId0, point.m_index0);
      ColliderProxy* b = ColliderOf(manifold->getBody1(), point.m_partId1, point.m_index1);
      if (!a || !b || a == b) continue;
      int idA = a->collider->instanceId();
      int idB = b->collider->instanceId();
      if (idA > idB) {
        std::swap(a, b);
        std::swap(idA, idB);
      }
      const PairKey key{a->isBuiltAsTrigger || b->isBuiltAsTrigger, idA, idB};
      PairRecord& record = found[key];
      if (!record.low) {
        record.low = Ref<Collider>(a->collider);
        record.high = Ref<Collider>(b->collider);
      }
      record.contacts.push_back(
          FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f));
    }
  }
  return found;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (auto& body : impl_->bodies) {
    if (body->body) impl_->ApplyBodySettings(*body, gravity_);
  }
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(gravity_); }

void PhysicsWorld::Register(Collider* collider) {
  if (collider->proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = collider;
  proxy->serial = impl_->nextSerial++;
  collider->proxy_ = proxy.get();
  impl_->colliders.push_back(std::move(proxy));
  impl_->areAttachmentsDirty = true;
}

void PhysicsWorld::Unregister(Collider* collider) {
  ColliderProxy* proxy = collider->proxy_;
  if (!proxy) return;
  collider->proxy_ = nullptr;
  if (BodyProxy* body = proxy->body) {
    body->needsRebuild = true;
    std::replace(body->solids.begin(), body->solids.end(), proxy,
                 static_cast<ColliderProxy*>(nullptr));
    body->riders.erase(std::remove(body->riders.begin(), body->riders.end(), proxy),
                       body->riders.end());
  }
  impl_->RemoveObject(*proxy);
  auto& all = impl_->colliders;
  all.erase(std::find_if(all.begin(), all.end(), [proxy](auto& p) { return p.get() == proxy; }));
}

void PhysicsWorld::MarkChanged(Collider* collider) {
  ColliderProxy* proxy = collider->proxy_;
  if (!proxy) return;
  proxy->needsRebuild = true;
  if (proxy->body) proxy->body->needsRebuild = true;
}

void PhysicsWorld::Register(Rigidbody* body) {
  if (body->proxy_) return;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = body;
  body->proxy_ = proxy.get();
  impl_->bodies.push_back(std::move(proxy));
  impl_->areAttachmentsDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* body) {
  BodyProxy* proxy = body->proxy_;
  if (!proxy) return;
  body->proxy_ = nullptr;
  impl_->RemoveBody(*proxy);
  for (auto& collider : impl_->colliders) {
    if (collider->body == proxy) {
      collider->body = nullptr;
      collider->needsRebuild = true;
    }
  }
  impl_->areAttachmentsDirty = true;
  auto& all = impl_->bodies;
  all.erase(std::find_if(all.begin(), all.end(), [proxy](auto& p) { return p.get() == proxy; }));
}

void PhysicsWorld::MarkChanged(Rigidbody* body) {
  if (body->proxy_) body->proxy_->needsRebuild = true;
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
  switch (triggers) {
    case QueryTriggerInteraction::kIgnore:
      return false;
    case QueryTriggerInteraction::kCollide:
      return true;
    case QueryTriggerInteraction::kUseGlobal:
      break;
  }
  return doQueriesHitTriggers_;
}

void PhysicsWorld::Impl::BeforeStep(BodyProxy& proxy, float dt) {
  Rigidbody& rigidbody = *proxy.rigidbody;
  if (rigidbody.isKinematic()) {
    proxy.body->setLinearVelocity(btVector3(0, 0, 0));
    proxy.body->setAngularVelocity(btVector3(0, 0, 0));
    rigidbody.pendingAcceleration_ = rigidbody.pendingVelocityChange_ = Vector3::zero;
    return;
  }
  // The engine's drag rule, in place of Bullet's damping (which is clamped and differs).
  Vector3 v = rigidbody.velocity_ / (1.0f + rigidbody.drag_ * dt);
  v += rigidbody.pendingAcceleration_ * dt + rigidbody.pendingVelocityChange_;
  rigidbody.pendingAcceleration_ = rigidbody.pendingVelocityChange_ = Vector3::zero;
  const Vector3 w = rigidbody.angularVelocity_ / (1.0f + rigidbody.angularDrag_ * dt);
  proxy.body->setLinearVelocity(ToBt(rigidbody.FilterLinear(v)));
  proxy.body->setAngularVelocity(ToBt(rigidbody.FilterAngular(w)));
}

// Frozen axes keep exactly what they had: the solver's position correction would otherwise let
// them drift by rounding.
void PhysicsWorld::Impl::AfterStep(const StepState& before) {
  BodyProxy& proxy = *before.proxy;
  Rigidbody& rigidbody = *proxy.rigidbody;
  btTransform pose = proxy.body->getWorldTransform();
  Vector3 position = FromBt(pose.getOrigin());
  Quaternion rotation = FromBt(pose.getRotation());
  const RigidbodyConstraints flags = rigidbody.constraints();
  if (HasAll(flags, RigidbodyConstraints::kFreezePositionX)) position.x = before.position.x;
  if (HasAll(flags, RigidbodyConstraints::kFreezePositionY)) position.y = before.position.y;
  if (HasAll(flags, RigidbodyConstraints::kFreezePositionZ)) position.z = before.position.z;
  if (HasAll(flags, RigidbodyConstraints::kFreezeRotation)) rotation = before.rotation;
  if (flags != RigidbodyConstraints::kNone) {
    pose = Pose(position, rotation);
    proxy.body->setWorldTransform(pose);
    proxy.body->setInterpolationWorldTransform(pose);
  }
  rigidbody.velocity_ = rigidbody.FilterLinear(FromBt(proxy.body->getLinearVelocity()));
  rigidbody.angularVelocity_ = rigidbody.FilterAngular(FromBt(proxy.body->getAngularVelocity()));
  Transform* t = rigidbody.transform();
  t->SetWorldPoseSilently(position, rotation);
  proxy.transformVersion = t->worldPoseVersion();
}

namespace {

bool IsLive(const GameObject* object) {
  return object && object->isAlive() && object->activeInHierarchy();
}

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
std::vector<GameObject*> Receivers(const Collider& collider) {
  std::vector<GameObject*> receivers;
  if (IsLive(collider.gameObject())) receivers.push_back(collider.gameObject());
  if (const Rigidbody* body = collider.attachedRigidbody()) {
    GameObject* bodyObject = body->gameObject();
    if (bodyObject != collider.gameObject() && IsLive(bodyObject)) receivers.push_back(bodyObject);
  }
  return receivers;
}

Vector3 VelocityOf(const Collider& collider) {
  const Rigidbody* body = collider.attachedRigidbody();
  return body ? body->velocity() : Vector3::zero;
}

enum class EventKind { kTriggerExit, kTriggerEnter, kCollisionExit, kCollisionEnter };

void DeliverOneWay(EventKind kind, Collider& self, Collider& other,
                   const std::vector<Vector3>& contacts) {
  for (GameObject* receiver : Receivers(self)) {
    // An earlier handler may have turned this object off.
    if (!IsLive(receiver)) continue;
    if (kind == EventKind::kTriggerEnter) {
      receiver->DispatchTriggerEnter(&other);
    } else if (kind == EventKind::kTriggerExit) {
      receiver->DispatchTriggerExit(&other);
    } else {
      Collision collision;
      collision.collider = &other;
      collision.gameObject = other.gameObject();
      collision.transform = other.transform();
      collision.rigidbody = other.attachedRigidbody();
      collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
      if (kind == EventKind::kCollisionEnter) {
        collision.contacts = contacts;
        receiver->DispatchCollisionEnter(collision);
      } else {
        receiver->DispatchCollisionExit(collision);
      }
    }
  }
}

void Deliver(EventKind kind, const PairRecord& record) {
  Collider* low = record.low.get();
  Collider* high = record.high.get();
  // A destroyed partner has nothing left to report.
  if (!low || !high) return;
  DeliverOneWay(kind, *low, *high, record.contacts);
  if (record.low.get() && record.high.get()) DeliverOneWay(kind, *high, *low, record.contacts);
}

}  // namespace

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  Impl& impl = *impl_;
  impl.Sync(gravity_);
  std::vector<StepState> dynamicBodies;
  for (auto& body : impl.bodies) {
    if (!body->body) continue;
    Impl::BeforeStep(*body, fixedDeltaTime);
    if (body->rigidbody->isKinematic()) continue;
    const Transform* t = body->rigidbody->transform();
    dynamicBodies.push_back({body.get(), t->position(), t->rotation()});
  }
  impl.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  for (const StepState& state : dynamicBodies) Impl::AfterStep(state);

  std::map<PairKey, PairRecord> current = impl.CollectContacts();
  std::vector<std::pair<EventKind, PairRecord>> events;
  for (const auto& [key, record] : impl.contacts) {
    if (!current.contains(key)) {
      events.emplace_back(key.isTrigger ? EventKind::kTriggerExit : EventKind::kCollisionExit,
                          PairRecord{record.low, record.high, {}});
    }
  }
  for (const auto& [key, record] : current) {
    if (!impl.contacts.contains(key)) {
      events.emplace_back(key.isTrigger ? EventKind::kTriggerEnter : EventKind::kCollisionEnter,
                          record);
    }
  }
  impl.contacts = std::move(current);
  // Ends before begins, so an object that slid from one surface onto another ends up on it.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [kind, record] : events) Deliver(kind, record);
}

namespace {

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  ClosestRay(Vector3 origin, int layerMask, bool hitsTriggers)
      : origin(origin), layerMask(layerMask), hitsTriggers(hitsTriggers) {
    // Static colliders accept only the moving group; a query belongs to every group.
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
    ColliderProxy* proxy = ColliderOf(result.m_collisionObject, info ? info->m_shapePart : 0,
                                      info ? info->m_triangleIndex : 0);
    if (!proxy || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const Collider& collider = *proxy->collider;
    if (!(layerMask & (1 << collider.gameObject()->layer()))) return m_closestHitFraction;
    if (proxy->isBuiltAsTrigger && !hitsTriggers) return m_closestHitFraction;
    if (collider.ContainsPoint(origin)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hit = proxy;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  Vector3 origin;
  int layerMask;
  bool hitsTriggers;
  ColliderProxy* hit = nullptr;
  btVector3 normal;
};

struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
  SphereOverlap(const btCollisionObject* probe, int layerMask, bool hitsTriggers)
      : probe(probe), layerMask(layerMask), hitsTriggers(hitsTriggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0,
                           int index0, const btCollisionObjectWrapper* wrap1, int part1,
                           int index1) override {
    // Points within Bullet's contact margin are near, not touching.
    if (point.getDistance() > 0.0f) return 0;
    const bool isFirstProbe = wrap0->getCollisionObject() == probe;
    const btCollisionObject* other =
        isFirstProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    ColliderProxy* proxy =
        ColliderOf(other, isFirstProbe ? part1 : part0, isFirstProbe ? index1 : index0);
    if (!proxy) return 0;
    if (!(layerMask & (1 << proxy->collider->gameObject()->layer()))) return 0;
    if (proxy->isBuiltAsTrigger && !hitsTriggers) return 0;
    found.emplace(proxy->serial, proxy->collider);
    return 0;
  }

  const btCollisionObject* probe;
  int layerMask;
  bool hitsTriggers;
  std::map<uint64_t, Collider*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  if (direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
  impl_->Sync(gravity_);
  const float length = std::min(maxDistance, Physics::kUnlimitedRayLength);
  const Vector3 unit = direction.normalized();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  ClosestRay callback(origin, layerMask, HitsTriggers(triggers));
  impl_->world.rayTest(from, to, callback);
  if (!callback.hit) return false;
  if (hit) {
    Collider* collider = callback.hit->collider;
    hit->collider = collider;
    hit->distance = length * callback.m_closestHitFraction;
    hit->point = origin + unit * hit->distance;
    hit->normal = FromBt(callback.normal).normalized();
    hit->transform = collider->transform();
    hit->rigidbody = collider->attachedRigidbody();
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    Log::Write("Physics.OverlapSphere: radius must be a finite number of at least 0");
    return {};
  }
  impl_->Sync(gravity_);
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(Pose(center, Quaternion::identity));
  SphereOverlap callback(&probe, layerMask, HitsTriggers(triggers));
  impl_->world.contactTest(&probe, callback);
  std::vector<Collider*> result;
  result.reserve(callback.found.size());
  for (const auto& [serial, collider] : callback.found) result.push_back(collider);
  return result;
}

}  // namespace engine
