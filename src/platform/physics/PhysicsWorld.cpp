#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/FreeSlots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TransformWatcher.h"
#include "platform/physics/AwakeOnlyDynamicsWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactsFinalSolver.h"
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

// What the contacts of a simulation object need of its colliders, kept on the object itself so
// that collecting a step's contacts reads the manifolds and their two objects and nothing else:
// getUserIndex3() holds these flags, getUserIndex2() the instance id of the one collider.
constexpr int kNamesOneCollider = 1 << 0;
constexpr int kIsTriggerCollider = 1 << 1;
// A body with several solid colliders: each contact point names its own.
constexpr int kNamesEachPoint = 1 << 2;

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

// What syncing a move and a query's tests read share the first cache line.
struct alignas(64) ColliderProxy {
  BodyProxy* body = nullptr;
  std::unique_ptr<btCollisionObject> object;
  uint64_t transformVersion = ~uint64_t{0};
  Collider* collider = nullptr;
  // The collider's, whose layer queries read without going through the collider.
  const GameObject* gameObject = nullptr;
  Vector3 builtScale;
  // The collider's, kept here so that sorting contacts reads no component.
  int instanceId = 0;
  bool needsRebuild = true;
  bool isBuiltAsTrigger = false;
  // Static colliders moved by code (or built) since the last step: awake for the next one.
  bool isMovedSinceStep = false;
  bool isQueuedForRebuild = false;
  bool isQueuedForAttachment = false;
  Transform* transform = nullptr;
  // Registration order: stable ordering for queries and rebuilds.
  uint64_t serial = 0;
  // Place in the world's list, for removal in constant time.
  size_t slot = 0;
  // Riders: pose relative to the body's origin.
  btTransform localToBody = btTransform::getIdentity();
  // Static colliders and triggers riding on a body have their own simulation object; solid
  // colliders of a body are children of the body's compound shape instead.
  std::unique_ptr<btCollisionShape> shape;
  // A height field's edges between its triangles; without it a body sliding or rolling across
  // the field catches on them, hops and loses contact. Shared by every field with the same
  // samples.
  std::shared_ptr<btTriangleInfoMap> edgeInfo;
};

// The world's lists of bodies for stepping, which the bodies put themselves on.
struct StepLists {
  // Bodies the next step looks at: every body that is awake, or that code woke or asked to wake.
  std::vector<BodyProxy*> candidates;
  // Filled during a step (see BodyProxy::setWorldTransform).
  std::vector<BodyProxy*> awakeAfterStep;
};

// The fields that every pass over the bodies of a step reads (waking, stepping, writing back,
// settling, syncing a move) share the first cache line, so that a crowd of awake bodies costs
// one line of its proxies per body and pass. A dynamic body's proxy is its motion state too:
// Bullet hands the pose of every body a step left awake, and only of those, to its motion state
// after the step (the sleepers that the step woke included), and that call brings the line in
// just before the world's own passes over the awake bodies.
struct alignas(64) BodyProxy final : btMotionState {
  void getWorldTransform(btTransform& pose) const override { pose = startPose; }
  void setWorldTransform(const btTransform&) override { lists->awakeAfterStep.push_back(this); }

  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  std::unique_ptr<btRigidBody> body;
  StepLists* lists = nullptr;
  uint64_t transformVersion = ~uint64_t{0};
  // Place in the world's list, which is the order bodies are stepped in.
  uint32_t slot = 0;
  bool needsRebuild = true;
  // Awake when the current step began.
  bool isInStep = false;
  // Kinematic bodies: moved by code (or rebuilt) since the last step. Bullet leaves bodies
  // without mass out of its rest rule, so the world puts them to sleep itself.
  bool isMovedByCode = true;
  // As built; the world rebuilds a body whose Rigidbody changes it before the next step.
  bool isKinematic = false;
  bool hasRiders = false;
  bool isQueuedForRebuild = false;
  // Dynamic bodies the last step moved, while drawn poses are interpolated: their pose before
  // it, and the pose revision it left, for drawing in between.
  bool hasStepPose = false;
  Vector3 poseBeforeStep;
  Quaternion rotationBeforeStep;
  uint64_t stepRevision = 0;
  // Its pose when built.
  btTransform startPose = btTransform::getIdentity();
  // The object of the body's one solid collider when it has exactly one (the usual case), for a
  // query's layer test; null otherwise.
  const GameObject* soleSolidObject = nullptr;
  // While soleSolidObject is set: that collider's shape for rays (a box's half extents with
  // margin, or a sphere's radius in x) and its pose relative to the body, copied from the
  // compound so that a ray passing the body reads no shape.
  int soleShapeType = INVALID_SHAPE_PROXYTYPE;
  btVector3 soleExtent{0, 0, 0};
  btTransform soleToBody = btTransform::getIdentity();
  uint64_t serial = 0;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCompoundShape> compound;
  // Every collider attached to this body, in no particular order.
  std::vector<ColliderProxy*> members;
  // By compound child index; null once that collider left (until the next rebuild).
  std::vector<ColliderProxy*> solids;
  std::vector<ColliderProxy*> riders;
};

namespace {

// Bodies in the order of the world's list, the order they are stepped in whatever order they woke.
void SortBySlot(std::vector<BodyProxy*>& bodies) {
  auto isBefore = [](const BodyProxy* a, const BodyProxy* b) { return a->slot < b->slot; };
  // Mostly in order already: the last step left them so.
  if (!std::is_sorted(bodies.begin(), bodies.end(), isBefore)) {
    std::sort(bodies.begin(), bodies.end(), isBefore);
  }
}

}  // namespace

// The simulation's users of one transform, reached through the transform's watch slot.
// The colliders are kept in the order they came; a transform usually has one, held in the
// watch itself so that syncing a move reads no list.
struct alignas(64) TransformWatch {
  size_t colliderCount() const { return firstCollider ? 1 + moreColliders.size() : 0; }
  ColliderProxy* collider(size_t i) const { return i == 0 ? firstCollider : moreColliders[i - 1]; }
  void AddCollider(ColliderProxy* c) {
    if (firstCollider) {
      moreColliders.push_back(c);
    } else {
      firstCollider = c;
    }
  }
  void RemoveCollider(ColliderProxy* c) {
    if (firstCollider != c) {
      std::erase(moreColliders, c);
      return;
    }
    firstCollider = nullptr;
    if (moreColliders.empty()) return;
    firstCollider = moreColliders.front();
    moreColliders.erase(moreColliders.begin());
  }

  Transform* transform = nullptr;
  // The body whose origin this transform is.
  BodyProxy* body = nullptr;
  ColliderProxy* firstCollider = nullptr;
  std::vector<ColliderProxy*> moreColliders;
};

// Where a transform's watch stands in the list of moved watches, one byte per slot so that
// noting a move reads no watch. A watch queued only by a body's own write-back of its step
// pose has nothing to sync unless something else moves it before the next sync.
enum class WatchQueue : uint8_t { kNotQueued, kQueuedByWriteBack, kQueued };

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

// Whether the contact points on an object each name their own collider: those on a body with
// more than one solid collider.
bool NamesEachPoint(const btCollisionObject* object) {
  return (object->getUserIndex3() & kNamesEachPoint) != 0;
}

void NameOneCollider(btCollisionObject& object, const ColliderProxy& collider) {
  object.setUserIndex2(collider.instanceId);
  object.setUserIndex3(kNamesOneCollider | (collider.isBuiltAsTrigger ? kIsTriggerCollider : 0));
}

bool IsOnLayers(const GameObject& object, int layerMask) {
  return (layerMask & (1 << object.layer())) != 0;
}

bool IsOnLayers(const ColliderProxy& proxy, int layerMask) {
  return IsOnLayers(*proxy.gameObject, layerMask);
}

// Whether a query on these layers can report anything of the object; decided before any
// narrow-phase work.
bool MayReport(const btCollisionObject* object, int layerMask, bool hitsTriggers) {
  if (object->getUserIndex() == kColliderTag) {
    const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
    return (hitsTriggers || !proxy->isBuiltAsTrigger) && IsOnLayers(*proxy, layerMask);
  }
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body->soleSolidObject) return IsOnLayers(*body->soleSolidObject, layerMask);
  for (const ColliderProxy* solid : body->solids) {
    if (solid && IsOnLayers(*solid, layerMask)) return true;
  }
  return false;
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

// One pair in contact after a step. Its contacts are sorted groups [firstGroup, endGroup) of the
// step that found it; only a pair that begins has its points read, into points[firstPoint,
// endPoint) of the list it belongs to. Its two colliders are in a slot of the world's list of
// pair colliders, taken when the pair begins and given back once its exit is delivered: a pair
// that goes on from one step to the next hands the slot over and leaves the references alone,
// and a record small enough that comparing the sets of two steps reads little memory.
struct PairRecord {
  PairKey key;
  uint32_t firstGroup = 0;
  uint32_t endGroup = 0;
  uint32_t firstPoint = 0;
  uint32_t endPoint = 0;
  uint32_t colliders = 0;
};

struct PairColliders {
  Ref<Collider> low;
  Ref<Collider> high;
};

// One side of a contact: the simulation object, and the part and index Bullet gave the point
// (part -1, index 0 for an object that names one collider).
struct ContactSide {
  const btCollisionObject* object;
  int part;
  int index;
};

ColliderProxy* ColliderOf(const ContactSide& side) {
  return ColliderOf(side.object, side.part, side.index);
}

// Contact points of one manifold that belong to one pair of colliders, as found: all of the
// manifold's unless a body with several colliders names each point's own (then one point, whose
// part and index name the two colliders). Its colliders are looked up only when the pair
// begins; its place in the list of found groups is its order of finding.
struct FoundGroup {
  PairKey key;
  uint8_t firstPoint;
  uint8_t endPoint;
  // The low side is the manifold's second object.
  bool isSwapped;
  bool isOnePoint;
  const btPersistentManifold* manifold;
};

ContactSide SideOf(const FoundGroup& group, bool isLow) {
  const bool isFirst = isLow != group.isSwapped;
  const btPersistentManifold& manifold = *group.manifold;
  const btCollisionObject* object = isFirst ? manifold.getBody0() : manifold.getBody1();
  if (!group.isOnePoint) return {object, -1, 0};
  const btManifoldPoint& point = manifold.getContactPoint(group.firstPoint);
  return isFirst ? ContactSide{object, point.m_partId0, point.m_index0}
                 : ContactSide{object, point.m_partId1, point.m_index1};
}

// A found group's place in the sort: its key and order of finding packed into two words, so
// that sorting thousands of groups compares integers and moves 16 bytes, not whole groups.
struct GroupOrder {
  uint64_t major;
  uint64_t minor;
  bool operator<(const GroupOrder& other) const {
    return major < other.major || (major == other.major && minor < other.minor);
  }
};

// Ids in an order that unsigned comparison keeps.
uint64_t OrderedBits(int id) { return static_cast<uint32_t>(id) ^ 0x80000000u; }

GroupOrder OrderOf(const PairKey& key, size_t sequence) {
  return {(uint64_t{key.isTrigger} << 32) | OrderedBits(key.lowId),
          (OrderedBits(key.highId) << 32) | static_cast<uint32_t>(sequence)};
}

// Sorted by key; storage reused from step to step.
struct ContactSet {
  std::vector<PairRecord> pairs;
  std::vector<Vector3> points;
  void Clear() {
    pairs.clear();
    points.clear();
  }
};

enum class EventKind { kTriggerExit, kTriggerEnter, kCollisionExit, kCollisionEnter };

struct PairEvent {
  EventKind kind;
  // Into the contact set the event came from: exits from the previous step's, the rest from
  // this step's.
  size_t pair;
};

// Every height field's edge data, by its samples: building it walks every triangle's
// neighbours, far too slow to repeat for each load of the same field.
class EdgeInfoCache {
 public:
  static std::shared_ptr<btTriangleInfoMap> For(btHeightfieldTerrainShape& field,
                                                const ColliderShape& s) {
    static std::map<std::tuple<int, int, float, float, float, uint64_t>,
                    std::weak_ptr<btTriangleInfoMap>>
        cache;
    const auto key = std::make_tuple(s.width, s.length, s.cellSize, s.minHeight, s.maxHeight,
                                     Hash(s.heights, static_cast<size_t>(s.width) * s.length));
    if (auto found = cache[key].lock()) {
      field.setTriangleInfoMap(found.get());
      return found;
    }
    auto built = std::make_shared<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(&field, built.get());
    cache[key] = built;
    return built;
  }

 private:
  // FNV-1a over the samples' bits.
  static uint64_t Hash(const float* values, size_t count) {
    uint64_t hash = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    for (size_t i = 0; i < count * sizeof(float); ++i) {
      hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
  }
};

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, all touched
// when the world is made: over 5 MB resident for a scene that keeps a few hundred. Past these
// pools Bullet allocates from the heap, so a crowd larger than them still works.
btDefaultCollisionConstructionInfo CollisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

struct StepState {
  BodyProxy* proxy;
  Vector3 position;
  Quaternion rotation;
};

struct PhysicsWorld::Impl final : TransformWatcher {
  btDefaultCollisionConfiguration configuration{CollisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  ContactsFinalSolver solver;
  AwakeOnlyDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter pairFilter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  uint64_t nextSerial = 1;

  // Work for the next sync: rebuilds, colliders whose body may have changed, moved transforms.
  std::vector<BodyProxy*> bodiesToRebuild;
  std::vector<ColliderProxy*> staticsToRebuild;
  std::vector<ColliderProxy*> attachmentsToResolve;
  std::vector<TransformWatch> watches;
  std::vector<WatchQueue> watchQueue;
  std::vector<int> freeWatches;
  std::vector<int> movedWatches;
  // The slot of the transform a body's step pose is being written back to, or -1.
  int writeBackSlot = -1;
  std::vector<ColliderProxy*> movedStatics;

  ContactSet contacts;
  ContactSet found;
  // Set when the step read its contacts while they were at hand (see ContactsFinalSolver).
  bool areContactsRead = false;
  // Groups in the order found, and their sorted order (which pairs' group ranges index).
  std::vector<FoundGroup> foundGroups;
  std::vector<GroupOrder> groupOrder;
  std::vector<PairEvent> events;
  // Colliders of the pairs in contact (see PairRecord), and the free slots among them.
  std::vector<PairColliders> pairColliders;
  std::vector<uint32_t> freePairColliders;
  // Slots of the pairs whose exit this step delivers.
  std::vector<uint32_t> endedPairColliders;
  std::vector<StepState> stepStates;
  StepLists stepLists;
  // The candidates the current step looks at.
  std::vector<BodyProxy*> stepConsidered;
  // Bodies woken during a step, that were asleep when it began.
  std::vector<BodyProxy*> wokenInStep;
  // Bodies with a step pose, for interpolation.
  std::vector<BodyProxy*> steppedBodies;
  // A ray's branches still to visit; kept from ray to ray.
  std::vector<const btDbvtNode*> rayStack;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Objects at rest keep their boxes; only moving ones are refreshed each step.
    world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = SmoothHeightFieldContact;
    solver.SetContactsFinalHandler([this] {
      ReadContacts();
      areContactsRead = true;
    });
  }
  ~Impl() {
    for (auto& body : bodies) RemoveBody(*body);
    for (auto& collider : colliders) RemoveObject(*collider);
    for (TransformWatch& watch : watches) {
      if (watch.transform) watch.transform->SetWatcher(nullptr, -1);
    }
  }

  // A write-back still takes its place in the list: a later move by code in the same frame is
  // synced there, so the order of the simulation's updates stays what it was.
  void TransformMoved(int slot) override {
    WatchQueue& state = watchQueue[static_cast<size_t>(slot)];
    if (state == WatchQueue::kQueued) return;
    if (state == WatchQueue::kNotQueued) movedWatches.push_back(slot);
    state = slot == writeBackSlot && state == WatchQueue::kNotQueued
                ? WatchQueue::kQueuedByWriteBack
                : WatchQueue::kQueued;
  }

  TransformWatch& WatchOf(Transform* transform) {
    if (transform->watcher() == this) return watches[static_cast<size_t>(transform->watchSlot())];
    const int slot = TakeFreeSlot(watches, freeWatches);
    // A new slot is not queued (the enum's zero); a reused one was left so when given back.
    watchQueue.resize(watches.size());
    TransformWatch& watch = watches[static_cast<size_t>(slot)];
    watch.transform = transform;
    transform->SetWatcher(this, slot);
    return watch;
  }

  void ReleaseWatchIfUnused(Transform* transform) {
    if (transform->watcher() != this) return;
    const int slot = transform->watchSlot();
    TransformWatch& watch = watches[static_cast<size_t>(slot)];
    if (watch.body || watch.firstCollider) return;
    transform->SetWatcher(nullptr, -1);
    watch.transform = nullptr;
    watchQueue[static_cast<size_t>(slot)] = WatchQueue::kNotQueued;
    freeWatches.push_back(slot);
  }

  void Wake(BodyProxy& proxy) {
    proxy.body->activate(true);
    NoteStepCandidate(proxy);
  }

  // Puts a body on the list the next step looks at: awake after the last one, or woken since.
  static void NoteStepCandidate(BodyProxy& proxy) {
    bool& isCandidate = proxy.rigidbody->isStepCandidate_;
    if (isCandidate) return;
    isCandidate = true;
    proxy.lists->candidates.push_back(&proxy);
  }

  // A body leaving the world leaves its lists too.
  void ForgetStepLists(BodyProxy& proxy) {
    if (proxy.rigidbody->isStepCandidate_) {
      proxy.rigidbody->isStepCandidate_ = false;
      std::erase(stepLists.candidates, &proxy);
    }
    if (proxy.hasStepPose) {
      proxy.hasStepPose = false;
      std::erase(steppedBodies, &proxy);
    }
  }

  void QueueRebuild(BodyProxy& proxy) {
    proxy.needsRebuild = true;
    if (proxy.isQueuedForRebuild) return;
    proxy.isQueuedForRebuild = true;
    bodiesToRebuild.push_back(&proxy);
  }

  void QueueRebuild(ColliderProxy& proxy) {
    proxy.needsRebuild = true;
    if (proxy.body) {
      QueueRebuild(*proxy.body);
      return;
    }
    if (proxy.isQueuedForRebuild) return;
    proxy.isQueuedForRebuild = true;
    staticsToRebuild.push_back(&proxy);
  }

  void QueueAttachment(ColliderProxy& proxy) {
    if (proxy.isQueuedForAttachment) return;
    proxy.isQueuedForAttachment = true;
    attachmentsToResolve.push_back(&proxy);
  }

  // The colliders on a transform and everything below it: those whose body a Rigidbody
  // arriving or leaving there may change.
  void QueueAttachmentsBelow(Transform* top) {
    std::vector<Transform*> pending{top};
    while (!pending.empty()) {
      Transform* t = pending.back();
      pending.pop_back();
      if (t->watcher() == this) {
        const TransformWatch& watch = watches[static_cast<size_t>(t->watchSlot())];
        for (size_t i = 0; i < watch.colliderCount(); ++i) QueueAttachment(*watch.collider(i));
      }
      for (int i = 0; i < t->childCount(); ++i) pending.push_back(t->GetChild(i));
    }
  }

  void RemoveObject(ColliderProxy& proxy) {
    if (proxy.isMovedSinceStep) {
      proxy.isMovedSinceStep = false;
      std::erase(movedStatics, &proxy);
    }
    if (proxy.object) world.removeCollisionObject(proxy.object.get());
    proxy.object.reset();
    proxy.shape.reset();
    proxy.edgeInfo.reset();
  }

  void RemoveBody(BodyProxy& proxy) {
    if (proxy.body) world.removeRigidBody(proxy.body.get());
    for (ColliderProxy* rider : proxy.riders) RemoveObject(*rider);
    proxy.riders.clear();
    proxy.hasRiders = false;
    proxy.solids.clear();
    proxy.soleSolidObject = nullptr;
    proxy.body.reset();
    proxy.compound.reset();
    proxy.childShapes.clear();
  }

  void Sync(Vector3 gravity);
  void SyncWatch(TransformWatch& watch);
  void ResolveAttachment(ColliderProxy& proxy);
  void DetachFromBody(ColliderProxy& collider, BodyProxy& body);
  void RebuildStatic(ColliderProxy& proxy);
  void RebuildBody(BodyProxy& proxy, Vector3 gravity);
  void ApplyBodySettings(BodyProxy& proxy, Vector3 gravity);
  void MarkStaticMoved(ColliderProxy& proxy);
  void WakeBodiesTouchingMovedStatics();
  void SettleMovedStatics();
  void CollectContacts();
  void ReadContacts();
  void CollectEachPoint(const btPersistentManifold* manifold);
  const FoundGroup& SortedGroup(size_t g) const {
    return foundGroups[static_cast<uint32_t>(groupOrder[g].minor)];
  }
  void ReadPoints(PairRecord& record, std::vector<Vector3>& points) const;
  void CompareContacts();
  uint32_t TakePairColliders(Collider* low, Collider* high);
  void ReleaseEndedPairColliders();
  // In a pass over a crowd of bodies, asks for the memory of those a few places on while the
  // current one is worked on, so that their scattered misses overlap: the proxies further
  // ahead, and what the nearer ones (whose proxies have arrived by then) point to.
  static constexpr size_t kPrefetchFar = 8;
  static constexpr size_t kPrefetchNear = 4;
  template <typename Item, typename ProxyOf>
  static void PrefetchBodies(const std::vector<Item>& items, size_t i, ProxyOf proxyOf) {
    if (i + kPrefetchFar < items.size()) __builtin_prefetch(proxyOf(items[i + kPrefetchFar]));
    if (i + kPrefetchNear >= items.size()) return;
    const BodyProxy* next = proxyOf(items[i + kPrefetchNear]);
    __builtin_prefetch(&next->rigidbody->velocity_);
    if (const btRigidBody* body = next->body.get()) {
      __builtin_prefetch(&body->getWorldTransform());
      __builtin_prefetch(&body->getLinearVelocity());
    }
  }
  static void BeforeStep(BodyProxy& proxy, float dt);
  void AfterStep(const StepState& before, bool isInterpolating);
  static void FollowBodyActivation(BodyProxy& proxy);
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

btTransform BodyPose(const Transform& origin) { return Pose(origin.position(), origin.rotation()); }

}  // namespace

void PhysicsWorld::Impl::Sync(Vector3 gravity) {
  if (!attachmentsToResolve.empty()) {
    std::vector<ColliderProxy*> pending;
    pending.swap(attachmentsToResolve);
    for (ColliderProxy* proxy : pending) ResolveAttachment(*proxy);
  }
  // Handlers of a move cannot run here, so the list only grows by what this loop finds.
  for (size_t i = 0; i < movedWatches.size(); ++i) {
    // Moved watches are scattered over the list, and their users over the heap; those queued
    // only by their body's write-back are skipped unread, so they are not asked for either.
    if (i + kPrefetchFar < movedWatches.size()) {
      const auto far = static_cast<size_t>(movedWatches[i + kPrefetchFar]);
      if (watchQueue[far] != WatchQueue::kQueuedByWriteBack) __builtin_prefetch(&watches[far]);
    }
    if (i + kPrefetchNear < movedWatches.size()) {
      const auto next = static_cast<size_t>(movedWatches[i + kPrefetchNear]);
      if (watchQueue[next] == WatchQueue::kQueued) __builtin_prefetch(watches[next].body);
    }
    const auto slot = static_cast<size_t>(movedWatches[i]);
    const WatchQueue state = watchQueue[slot];
    watchQueue[slot] = WatchQueue::kNotQueued;
    if (state == WatchQueue::kQueuedByWriteBack) continue;
    TransformWatch& watch = watches[slot];
    if (watch.transform) SyncWatch(watch);
  }
  movedWatches.clear();
  // Rebuilt in registration order, bodies before static colliders, whatever order the changes
  // came in: the order objects enter the simulation shapes its results.
  if (!bodiesToRebuild.empty()) {
    std::sort(bodiesToRebuild.begin(), bodiesToRebuild.end(),
              [](const BodyProxy* a, const BodyProxy* b) { return a->serial < b->serial; });
    for (BodyProxy* body : bodiesToRebuild) {
      body->isQueuedForRebuild = false;
      if (body->needsRebuild) RebuildBody(*body, gravity);
    }
    bodiesToRebuild.clear();
  }
  if (!staticsToRebuild.empty()) {
    std::sort(staticsToRebuild.begin(), staticsToRebuild.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
    for (ColliderProxy* collider : staticsToRebuild) {
      collider->isQueuedForRebuild = false;
      if (!collider->body && collider->needsRebuild) RebuildStatic(*collider);
    }
    staticsToRebuild.clear();
  }
}

void PhysicsWorld::Impl::SyncWatch(TransformWatch& watch) {
  const Transform* t = watch.transform;
  const uint64_t version = t->worldPoseVersion();
  if (BodyProxy* proxy = watch.body; proxy && proxy->body && !proxy->needsRebuild) {
    if (proxy->transformVersion != version) {
      proxy->transformVersion = version;
      const btTransform bodyPose = BodyPose(*proxy->transform);
      proxy->body->setWorldTransform(bodyPose);
      proxy->body->setInterpolationWorldTransform(bodyPose);
      // Moved by code: it takes part in the next step even if it was resting.
      Wake(*proxy);
      proxy->isMovedByCode = true;
      world.updateSingleAabb(proxy->body.get());
    }
  }
  for (size_t i = 0; i < watch.colliderCount(); ++i) {
    ColliderProxy* c = watch.collider(i);
    if (c->needsRebuild) continue;
    if (!c->body) {
      if (c->transformVersion == version || !c->object) continue;
      if (!(c->builtScale == t->lossyScale())) {
        QueueRebuild(*c);
        continue;
      }
      c->transformVersion = version;
      c->object->setWorldTransform(ShapePose(*c->collider));
      world.updateSingleAabb(c->object.get());
      MarkStaticMoved(*c);
      continue;
    }
    BodyProxy& body = *c->body;
    if (body.needsRebuild || !body.body) continue;
    if (c->transformVersion != version) {
      if (!(c->builtScale == t->lossyScale())) {
        QueueRebuild(body);
        continue;
      }
      if (t != body.transform) {
        // A child collider that moved relative to its body changes the body's shape.
        const btTransform local = BodyPose(*body.transform).inverse() * ShapePose(*c->collider);
        if (!(FromBt(local.getOrigin()) == FromBt(c->localToBody.getOrigin())) ||
            !(FromBt(local.getRotation()) == FromBt(c->localToBody.getRotation()))) {
          QueueRebuild(body);
          continue;
        }
      }
      c->transformVersion = version;
    }
    // A solid collider (the usual case) moves with its body and needs no pose of its own.
    if (c->object) {
      c->object->setWorldTransform(BodyPose(*body.transform) * c->localToBody);
      world.updateSingleAabb(c->object.get());
    }
  }
}

// The body is built again without the collider; the collider keeps its link to the body for
// its caller to change.
void PhysicsWorld::Impl::DetachFromBody(ColliderProxy& collider, BodyProxy& body) {
  QueueRebuild(body);
  std::replace(body.solids.begin(), body.solids.end(), &collider,
               static_cast<ColliderProxy*>(nullptr));
  body.soleSolidObject = nullptr;
  std::erase(body.riders, &collider);
  body.hasRiders = !body.riders.empty();
  std::erase(body.members, &collider);
}

void PhysicsWorld::Impl::ResolveAttachment(ColliderProxy& collider) {
  collider.isQueuedForAttachment = false;
  Rigidbody* rigidbody = collider.collider->attachedRigidbody();
  BodyProxy* body = rigidbody ? rigidbody->proxy_ : nullptr;
  if (body == collider.body) return;
  if (BodyProxy* old = collider.body) DetachFromBody(collider, *old);
  RemoveObject(collider);
  collider.body = body;
  if (body) {
    body->members.push_back(&collider);
    QueueRebuild(*body);
  }
  collider.needsRebuild = true;
  if (!body) QueueRebuild(collider);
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
    proxy.edgeInfo = EdgeInfoCache::For(*static_cast<btHeightfieldTerrainShape*>(proxy.shape.get()),
                                        collider.shape());
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  }
  proxy.object->setCollisionFlags(flags);
  NameOneCollider(*proxy.object, proxy);
  proxy.object->setFriction(collider.friction());
  // Never moved by the solver: asleep, so Bullet skips its pairs with resting bodies (their
  // contacts stay as they were) and refreshes its box only when code moves it.
  proxy.object->setActivationState(ISLAND_SLEEPING);
  proxy.object->setWorldTransform(ShapePose(collider));
  world.addCollisionObject(proxy.object.get(), kStaticGroup, kStaticMask);
  proxy.transformVersion = collider.transform()->worldPoseVersion();
  // Built where a body may be sleeping already.
  MarkStaticMoved(proxy);
}

// Two sleeping objects are never tested against each other, so a static collider that code
// moved (or built) takes part in the next step as if it were awake: its contacts and trigger
// overlaps with sleeping bodies are found again, and the bodies it carried or now pushes wake.
void PhysicsWorld::Impl::MarkStaticMoved(ColliderProxy& proxy) {
  proxy.object->forceActivationState(ACTIVE_TAG);
  if (proxy.isMovedSinceStep) return;
  proxy.isMovedSinceStep = true;
  movedStatics.push_back(&proxy);
}

// Bodies with a contact point on a solid static collider that moved: before the step, those it
// carried; after it, those it moved into.
void PhysicsWorld::Impl::WakeBodiesTouchingMovedStatics() {
  if (movedStatics.empty()) return;
  auto movedSolid = [](const btCollisionObject* object) {
    if (object->getUserIndex() != kColliderTag) return false;
    const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
    return proxy->isMovedSinceStep && !proxy->isBuiltAsTrigger;
  };
  auto wake = [this](const btCollisionObject* object) {
    if (object->getUserIndex() != kBodyTag) return;
    BodyProxy* body = static_cast<BodyProxy*>(object->getUserPointer());
    if (!body->isKinematic) Wake(*body);
  };
  const int manifoldCount = dispatcher.getNumManifolds();
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    if (manifold->getNumContacts() == 0) continue;
    if (movedSolid(manifold->getBody0())) wake(manifold->getBody1());
    if (movedSolid(manifold->getBody1())) wake(manifold->getBody0());
  }
}

void PhysicsWorld::Impl::SettleMovedStatics() {
  for (ColliderProxy* proxy : movedStatics) {
    proxy->isMovedSinceStep = false;
    proxy->object->forceActivationState(ISLAND_SLEEPING);
  }
  movedStatics.clear();
}

namespace {

void NoteSoleShape(BodyProxy& proxy) {
  const btCollisionShape& shape = *proxy.compound->getChildShape(0);
  proxy.soleShapeType = shape.getShapeType();
  proxy.soleToBody = proxy.compound->getChildTransform(0);
  if (proxy.soleShapeType == SPHERE_SHAPE_PROXYTYPE) {
    proxy.soleExtent = btVector3(static_cast<const btSphereShape&>(shape).getRadius(), 0, 0);
  } else if (proxy.soleShapeType == BOX_SHAPE_PROXYTYPE) {
    proxy.soleExtent = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
  }
}

}  // namespace

void PhysicsWorld::Impl::RebuildBody(BodyProxy& proxy, Vector3 gravity) {
  RemoveBody(proxy);
  proxy.needsRebuild = false;
  Rigidbody& rigidbody = *proxy.rigidbody;
  const btTransform bodyPose = BodyPose(*proxy.transform);
  const btTransform inverseBody = bodyPose.inverse();
  proxy.compound = std::make_unique<btCompoundShape>();
  // Child shapes in registration order, so a rebuild gives the same body whatever the order of
  // arrivals and departures before it.
  std::sort(proxy.members.begin(), proxy.members.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
  for (ColliderProxy* member : proxy.members) {
    ColliderProxy& c = *member;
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
      NameOneCollider(*c.object, c);
      c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Its pose is set by the world, never by the solver; it sleeps and wakes with its body
      // (see FollowBodyActivation).
      c.object->setWorldTransform(bodyPose * c.localToBody);
      proxy.riders.push_back(&c);
      proxy.hasRiders = true;
    } else {
      proxy.compound->addChildShape(c.localToBody, shape.get());
      proxy.childShapes.push_back(std::move(shape));
      proxy.solids.push_back(&c);
    }
  }
  const bool isKinematic = rigidbody.isKinematic();
  proxy.isKinematic = isKinematic;
  const float mass = isKinematic ? 0.0f : rigidbody.mass();
  btVector3 inertia(0, 0, 0);
  if (!isKinematic) {
    if (proxy.compound->getNumChildShapes() > 0) {
      proxy.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
    }
  }
  // Kinematic bodies go without: Bullet would take their pose from it each step.
  proxy.startPose = bodyPose;
  btRigidBody::btRigidBodyConstructionInfo info(mass, isKinematic ? nullptr : &proxy,
                                                proxy.compound.get(), inertia);
  info.m_startWorldTransform = bodyPose;
  proxy.body = std::make_unique<btRigidBody>(info);
  proxy.body->setUserPointer(&proxy);
  proxy.body->setUserIndex(kBodyTag);
  proxy.body->setUserIndex3(proxy.solids.size() > 1 ? kNamesEachPoint : 0);
  proxy.soleSolidObject = nullptr;
  if (proxy.solids.size() == 1) {
    NameOneCollider(*proxy.body, *proxy.solids.front());
    proxy.soleSolidObject = proxy.solids.front()->gameObject;
    NoteSoleShape(proxy);
  }
  if (!proxy.solids.empty()) proxy.body->setFriction(proxy.solids.front()->collider->friction());
  if (isKinematic) {
    proxy.body->setCollisionFlags(proxy.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  world.addRigidBody(proxy.body.get(), kMovingGroup, kMovingMask);
  for (ColliderProxy* rider : proxy.riders) {
    world.addCollisionObject(rider->object.get(), kMovingGroup, kMovingMask);
  }
  ApplyBodySettings(proxy, gravity);
  proxy.isMovedByCode = true;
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
  Wake(proxy);
}

void PhysicsWorld::Impl::CollectContacts() {
  if (areContactsRead) {
    areContactsRead = false;
    return;
  }
  ReadContacts();
}

void PhysicsWorld::Impl::ReadContacts() {
  foundGroups.clear();
  const int manifoldCount = dispatcher.getNumManifolds();
  for (int m = 0; m < manifoldCount; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int pointCount = manifold->getNumContacts();
    if (pointCount == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    if (NamesEachPoint(object0) || NamesEachPoint(object1)) {
      CollectEachPoint(manifold);
      continue;
    }
    // Most manifolds name one collider on each side, and their points need not be read now.
    const int flags0 = object0->getUserIndex3();
    const int flags1 = object1->getUserIndex3();
    if (!(flags0 & flags1 & kNamesOneCollider)) continue;
    int idA = object0->getUserIndex2();
    int idB = object1->getUserIndex2();
    if (idA == idB) continue;
    const bool isSwapped = idA > idB;
    if (isSwapped) std::swap(idA, idB);
    const bool isTrigger = ((flags0 | flags1) & kIsTriggerCollider) != 0;
    foundGroups.push_back({PairKey{isTrigger, idA, idB}, 0, static_cast<uint8_t>(pointCount),
                           isSwapped, false, manifold});
  }
  // A pair's points stay in the order they were found: the order of finding breaks ties.
  groupOrder.clear();
  for (size_t g = 0; g < foundGroups.size(); ++g) {
    groupOrder.push_back(OrderOf(foundGroups[g].key, g));
  }
  std::sort(groupOrder.begin(), groupOrder.end());
  found.Clear();
  for (size_t g = 0; g < groupOrder.size(); ++g) {
    const FoundGroup& group = SortedGroup(g);
    if (found.pairs.empty() || found.pairs.back().key != group.key) {
      found.pairs.push_back(
          {group.key, static_cast<uint32_t>(g), static_cast<uint32_t>(g), 0, 0, 0});
    }
    found.pairs.back().endGroup = static_cast<uint32_t>(g + 1);
  }
}

// A manifold on a body with several solid colliders: one group per point, each of the colliders
// it names.
void PhysicsWorld::Impl::CollectEachPoint(const btPersistentManifold* manifold) {
  for (int p = 0; p < manifold->getNumContacts(); ++p) {
    const btManifoldPoint& point = manifold->getContactPoint(p);
    const ColliderProxy* colliderA =
        ColliderOf(manifold->getBody0(), point.m_partId0, point.m_index0);
    const ColliderProxy* colliderB =
        ColliderOf(manifold->getBody1(), point.m_partId1, point.m_index1);
    if (!colliderA || !colliderB || colliderA == colliderB) continue;
    const bool isSwapped = colliderA->instanceId > colliderB->instanceId;
    if (isSwapped) std::swap(colliderA, colliderB);
    foundGroups.push_back({PairKey{colliderA->isBuiltAsTrigger || colliderB->isBuiltAsTrigger,
                                   colliderA->instanceId, colliderB->instanceId},
                           static_cast<uint8_t>(p), static_cast<uint8_t>(p + 1), isSwapped, true,
                           manifold});
  }
}

void PhysicsWorld::Impl::ReadPoints(PairRecord& record, std::vector<Vector3>& points) const {
  record.firstPoint = static_cast<uint32_t>(points.size());
  for (size_t g = record.firstGroup; g < record.endGroup; ++g) {
    const FoundGroup& group = SortedGroup(g);
    for (int p = group.firstPoint; p < group.endPoint; ++p) {
      const btManifoldPoint& point = group.manifold->getContactPoint(p);
      points.push_back(FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f));
    }
  }
  record.endPoint = static_cast<uint32_t>(points.size());
}

// Pairs of the previous step missing now end; pairs new now begin.
void PhysicsWorld::Impl::CompareContacts() {
  events.clear();
  auto& before = contacts.pairs;
  auto& now = found.pairs;
  size_t i = 0;
  size_t j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
      events.push_back(
          {before[i].key.isTrigger ? EventKind::kTriggerExit : EventKind::kCollisionExit, i});
      endedPairColliders.push_back(before[i].colliders);
      ++i;
    } else if (i == before.size() || now[j].key < before[i].key) {
      events.push_back(
          {now[j].key.isTrigger ? EventKind::kTriggerEnter : EventKind::kCollisionEnter, j});
      const FoundGroup& group = SortedGroup(now[j].firstGroup);
      now[j].colliders = TakePairColliders(ColliderOf(SideOf(group, true))->collider,
                                           ColliderOf(SideOf(group, false))->collider);
      ReadPoints(now[j], found.points);
      ++j;
    } else {
      now[j].colliders = before[i].colliders;
      ++i;
      ++j;
    }
  }
}

uint32_t PhysicsWorld::Impl::TakePairColliders(Collider* low, Collider* high) {
  const uint32_t slot = TakeFreeSlot(pairColliders, freePairColliders);
  pairColliders[slot] = {Ref<Collider>(low), Ref<Collider>(high)};
  return slot;
}

void PhysicsWorld::Impl::ReleaseEndedPairColliders() {
  for (uint32_t slot : endedPairColliders) {
    pairColliders[slot] = {};
    freePairColliders.push_back(slot);
  }
  endedPairColliders.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  const Engine* engine = Engine::TryCurrent();
  isInterpolating_ = engine && !engine->isHeadless();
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

int PhysicsWorld::awakeBodyCount() const {
  int awake = 0;
  for (const auto& body : impl_->bodies) {
    if (body->body && body->body->isActive()) ++awake;
  }
  return awake;
}

bool PhysicsWorld::IsSleeping(const Rigidbody* body) const {
  // A move by code since the last step has woken it already.
  impl_->Sync(gravity_);
  const BodyProxy* proxy = body ? body->proxy_ : nullptr;
  return proxy && proxy->body && !proxy->body->isActive();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(gravity_); }

void PhysicsWorld::Register(Collider* collider) {
  if (collider->proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = collider;
  proxy->transform = collider->transform();
  proxy->gameObject = collider->gameObject();
  proxy->instanceId = collider->instanceId();
  proxy->serial = impl_->nextSerial++;
  proxy->slot = impl_->colliders.size();
  collider->proxy_ = proxy.get();
  impl_->WatchOf(proxy->transform).AddCollider(proxy.get());
  impl_->QueueRebuild(*proxy);
  impl_->QueueAttachment(*proxy);
  impl_->colliders.push_back(std::move(proxy));
}

void PhysicsWorld::Unregister(Collider* collider) {
  ColliderProxy* proxy = collider->proxy_;
  if (!proxy) return;
  Impl& impl = *impl_;
  collider->proxy_ = nullptr;
  if (BodyProxy* body = proxy->body) impl.DetachFromBody(*proxy, *body);
  impl.RemoveObject(*proxy);
  if (proxy->isQueuedForRebuild) std::erase(impl.staticsToRebuild, proxy);
  if (proxy->isQueuedForAttachment) std::erase(impl.attachmentsToResolve, proxy);
  impl.WatchOf(proxy->transform).RemoveCollider(proxy);
  impl.ReleaseWatchIfUnused(proxy->transform);
  auto& all = impl.colliders;
  const size_t slot = proxy->slot;
  if (slot + 1 != all.size()) {
    std::swap(all[slot], all.back());
    all[slot]->slot = slot;
  }
  all.pop_back();
}

void PhysicsWorld::MarkChanged(Collider* collider) {
  if (ColliderProxy* proxy = collider->proxy_) impl_->QueueRebuild(*proxy);
}

void PhysicsWorld::Register(Rigidbody* body) {
  if (body->proxy_) return;
  Impl& impl = *impl_;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = body;
  proxy->transform = body->transform();
  proxy->serial = impl.nextSerial++;
  proxy->slot = static_cast<uint32_t>(impl.bodies.size());
  proxy->lists = &impl.stepLists;
  body->proxy_ = proxy.get();
  impl.WatchOf(proxy->transform).body = proxy.get();
  impl.QueueRebuild(*proxy);
  impl.bodies.push_back(std::move(proxy));
  impl.QueueAttachmentsBelow(body->transform());
}

void PhysicsWorld::Unregister(Rigidbody* body) {
  BodyProxy* proxy = body->proxy_;
  if (!proxy) return;
  Impl& impl = *impl_;
  body->proxy_ = nullptr;
  impl.RemoveBody(*proxy);
  impl.ForgetStepLists(*proxy);
  for (ColliderProxy* member : proxy->members) {
    member->body = nullptr;
    member->needsRebuild = true;
    // It may belong to a body further up now, or stand alone.
    impl.QueueAttachment(*member);
    impl.QueueRebuild(*member);
  }
  if (proxy->isQueuedForRebuild) std::erase(impl.bodiesToRebuild, proxy);
  TransformWatch& watch = impl.WatchOf(proxy->transform);
  if (watch.body == proxy) watch.body = nullptr;
  impl.ReleaseWatchIfUnused(proxy->transform);
  auto& all = impl.bodies;
  const uint32_t slot = proxy->slot;
  if (slot + 1 != all.size()) {
    std::swap(all[slot], all.back());
    all[slot]->slot = slot;
  }
  all.pop_back();
}

void PhysicsWorld::NoteWakeRequest(BodyProxy* proxy) {
  if (proxy) Impl::NoteStepCandidate(*proxy);
}

void PhysicsWorld::MarkChanged(Rigidbody* body) {
  if (body->proxy_) impl_->QueueRebuild(*body->proxy_);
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
  btRigidBody& body = *proxy.body;
  if (proxy.isKinematic) {
    rigidbody.pendingAcceleration_ = rigidbody.pendingVelocityChange_ = Vector3::zero;
    rigidbody.isWakeRequested_ = false;
    if (!body.isActive()) return;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    return;
  }
  // Code that gave the body a velocity or a push holds it awake: Bullet's rest timer starts
  // again whenever it is activated.
  if (rigidbody.isWakeRequested_) {
    rigidbody.isWakeRequested_ = false;
    body.activate(true);
  }
  if (!body.isActive()) return;
  // The engine's drag rule, in place of Bullet's damping (which is clamped and differs).
  Vector3 v = rigidbody.velocity_ / (1.0f + rigidbody.drag_ * dt);
  v += rigidbody.pendingAcceleration_ * dt + rigidbody.pendingVelocityChange_;
  rigidbody.pendingAcceleration_ = rigidbody.pendingVelocityChange_ = Vector3::zero;
  const Vector3 w = rigidbody.angularVelocity_ / (1.0f + rigidbody.angularDrag_ * dt);
  body.setLinearVelocity(ToBt(rigidbody.FilterLinear(v)));
  body.setAngularVelocity(ToBt(rigidbody.FilterAngular(w)));
}

// Frozen axes keep exactly what they had: the solver's position correction would otherwise let
// them drift by rounding.
void PhysicsWorld::Impl::AfterStep(const StepState& before, bool isInterpolating) {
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
  Transform* t = proxy.transform;
  // The write-back leaves the body's own watch with nothing to sync, unless a rider takes its
  // pose from it.
  if (!proxy.hasRiders && t->watcher() == this) writeBackSlot = t->watchSlot();
  t->SetWorldPoseSilently(position, rotation);
  writeBackSlot = -1;
  proxy.transformVersion = t->worldPoseVersion();
  if (!isInterpolating) return;
  proxy.hasStepPose = true;
  proxy.poseBeforeStep = before.position;
  proxy.rotationBeforeStep = before.rotation;
  proxy.stepRevision = t->poseRevision();
  steppedBodies.push_back(&proxy);
}

void PhysicsWorld::AfterLateUpdate() {
  if (!isInterpolating_) return;
  Transform::BeginDrawnPoses();
  const double step = Time::fixedDeltaTime();
  const float alpha = static_cast<float>(
      std::clamp((Time::timeAsDouble() - Time::fixedTimeAsDouble()) / step, 0.0, 1.0));
  SortBySlot(impl_->steppedBodies);
  for (BodyProxy* body : impl_->steppedBodies) {
    Transform* t = body->transform;
    // A body code moved after the step is drawn where code put it.
    if (t->poseRevision() != body->stepRevision) continue;
    t->SetDrawnPose(Vector3::Lerp(body->poseBeforeStep, t->position(), alpha),
                    Quaternion::Slerp(body->rotationBeforeStep, t->rotation(), alpha));
  }
}

// Riders sleep with their body: two sleeping objects are not tested against each other, so a
// resting creature's trigger costs nothing against the ground it rests on, while it still meets
// anything awake that comes by.
void PhysicsWorld::Impl::FollowBodyActivation(BodyProxy& proxy) {
  const bool isAwake = proxy.body->isActive();
  for (ColliderProxy* rider : proxy.riders) {
    if (rider->object->isActive() == isAwake) continue;
    rider->object->forceActivationState(isAwake ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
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

void Deliver(EventKind kind, const Ref<Collider>& lowRef, const Ref<Collider>& highRef,
             const std::vector<Vector3>& contacts) {
  Collider* low = lowRef.get();
  Collider* high = highRef.get();
  // A destroyed partner has nothing left to report.
  if (!low || !high) return;
  DeliverOneWay(kind, *low, *high, contacts);
  if (lowRef.get() && highRef.get()) DeliverOneWay(kind, *high, *low, contacts);
}

}  // namespace

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  Impl& impl = *impl_;
  impl.Sync(gravity_);
  impl.WakeBodiesTouchingMovedStatics();
  for (BodyProxy* body : impl.steppedBodies) body->hasStepPose = false;
  impl.steppedBodies.clear();
  // Only bodies that are awake or were woken take part; the rest sleep and are not visited.
  auto& considered = impl.stepConsidered;
  considered.swap(impl.stepLists.candidates);
  impl.stepLists.candidates.clear();
  SortBySlot(considered);
  auto& states = impl.stepStates;
  states.clear();
  auto itself = [](BodyProxy* body) { return body; };
  for (size_t i = 0; i < considered.size(); ++i) {
    Impl::PrefetchBodies(considered, i, itself);
    BodyProxy* body = considered[i];
    body->rigidbody->isStepCandidate_ = false;
    if (!body->body) continue;
    Impl::BeforeStep(*body, fixedDeltaTime);
    if (body->hasRiders) Impl::FollowBodyActivation(*body);
    if (body->isKinematic || !body->body->isActive()) continue;
    body->isInStep = true;
    const Transform* t = body->transform;
    states.push_back({body, t->position(), t->rotation()});
  }
  impl.stepLists.awakeAfterStep.clear();
  impl.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  impl.WakeBodiesTouchingMovedStatics();
  impl.SettleMovedStatics();
  // Bodies a moving one woke during the step moved too, and those a moved static collider woke
  // after it take part from now on; their pose before it is still their transform's.
  auto& woken = impl.wokenInStep;
  woken.clear();
  auto noteWoken = [&woken](BodyProxy* body) {
    if (body->isInStep || !body->body || body->isKinematic || !body->body->isActive()) {
      return;
    }
    body->isInStep = true;
    woken.push_back(body);
  };
  for (BodyProxy* body : impl.stepLists.awakeAfterStep) noteWoken(body);
  for (BodyProxy* body : impl.stepLists.candidates) noteWoken(body);
  SortBySlot(woken);
  for (BodyProxy* body : woken) {
    const Transform* t = body->transform;
    states.push_back({body, t->position(), t->rotation()});
  }
  auto proxyOfState = [](const StepState& state) { return state.proxy; };
  for (size_t i = 0; i < states.size(); ++i) {
    Impl::PrefetchBodies(states, i, proxyOfState);
    states[i].proxy->isInStep = false;
    impl.AfterStep(states[i], isInterpolating_);
  }
  auto settle = [](BodyProxy* body) {
    if (!body->body) return;
    // A kinematic body that code left where it was for a whole step is at rest.
    if (body->isKinematic && body->body->isActive()) {
      if (body->isMovedByCode) {
        body->isMovedByCode = false;
      } else {
        body->body->forceActivationState(ISLAND_SLEEPING);
      }
    }
    if (body->hasRiders) Impl::FollowBodyActivation(*body);
    if (body->body->isActive()) Impl::NoteStepCandidate(*body);
  };
  for (BodyProxy* body : considered) settle(body);
  for (BodyProxy* body : woken) settle(body);

  impl.CollectContacts();
  impl.CompareContacts();
  std::swap(impl.contacts, impl.found);
  // Ends before begins, so an object that slid from one surface onto another ends up on it.
  if (impl.events.size() > 1) {
    std::stable_sort(impl.events.begin(), impl.events.end(),
                     [](const PairEvent& a, const PairEvent& b) { return a.kind < b.kind; });
  }
  // Handlers may query the world, but not step it, so both sets stay as they are meanwhile.
  const std::vector<Vector3> none;
  std::vector<Vector3> points;
  for (const PairEvent& event : impl.events) {
    const bool isExit =
        event.kind == EventKind::kTriggerExit || event.kind == EventKind::kCollisionExit;
    const PairRecord& record =
        isExit ? impl.found.pairs[event.pair] : impl.contacts.pairs[event.pair];
    // Handlers take no slot, so the list keeps its place meanwhile.
    const PairColliders& colliders = impl.pairColliders[record.colliders];
    if (isExit) {
      Deliver(event.kind, colliders.low, colliders.high, none);
    } else {
      points.assign(impl.contacts.points.begin() + static_cast<std::ptrdiff_t>(record.firstPoint),
                    impl.contacts.points.begin() + static_cast<std::ptrdiff_t>(record.endPoint));
      Deliver(event.kind, colliders.low, colliders.high, points);
    }
  }
  impl.ReleaseEndedPairColliders();
}

namespace {

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  ClosestRay(Vector3 origin, int layerMask, bool hitsTriggers)
      : origin(origin), layerMask(layerMask), hitsTriggers(hitsTriggers) {
    // Static colliders accept only the moving group; a query belongs to every group.
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }

  // Objects the query cannot report are dropped before their shapes are tested.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayReport(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                     hitsTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
    ColliderProxy* proxy = ColliderOf(result.m_collisionObject, info ? info->m_shapePart : 0,
                                      info ? info->m_triangleIndex : 0);
    if (!proxy || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const Collider& collider = *proxy->collider;
    if (!IsOnLayers(*proxy, layerMask)) return m_closestHitFraction;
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

// The entry of a ray (origin, unit direction, length) into a box or a sphere in the shape's own
// space: exact, where Bullet's convex cast stops short by the shape's collision margin.
// The shape is given by its type and extent: a box's half extents with margin, or a sphere's
// radius in x.
bool RayEntersShape(int shapeType, const btVector3& extent, const btVector3& origin,
                    const btVector3& direction, btScalar length, btScalar* distance,
                    btVector3* normal) {
  if (shapeType == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar radius = extent.x();
    const btScalar b = origin.dot(direction);
    const btScalar c = origin.length2() - radius * radius;
    const btScalar discriminant = b * b - c;
    if (discriminant < 0) return false;
    const btScalar t = -b - btSqrt(discriminant);
    if (t < 0 || t > length) return false;
    *distance = t;
    *normal = (origin + direction * t) / radius;
    return true;
  }
  const btVector3& half = extent;
  btScalar enter = -BT_LARGE_FLOAT;
  btScalar leave = BT_LARGE_FLOAT;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar o = origin[axis];
    const btScalar d = direction[axis];
    if (btFabs(d) < SIMD_EPSILON) {
      if (o < -half[axis] || o > half[axis]) return false;
      continue;
    }
    btScalar t0 = (-half[axis] - o) / d;
    btScalar t1 = (half[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  // Starting inside (or on the far side) is no entry.
  if (enterAxis < 0 || enter < 0 || enter > length) return false;
  *distance = enter;
  *normal = btVector3(0, 0, 0);
  (*normal)[enterAxis] = direction[enterAxis] > 0 ? -1 : 1;
  return true;
}

// The broad phase's candidates along a ray: objects the query cannot report are dropped before
// any shape is tested, boxes and spheres are tested exactly, height fields by Bullet.
struct RayCandidates final : btBroadphaseRayCallback {
  RayCandidates(ClosestRay& result, const btVector3& from, const btVector3& to)
      : result(result), from(from), to(to) {
    direction = to - from;
    length = direction.length();
    direction /= length;
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] =
          direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    const btTransform& pose = object->getWorldTransform();
    if (object->getUserIndex() == kBodyTag) {
      const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
      if (body->soleSolidObject && (body->soleShapeType == BOX_SHAPE_PROXYTYPE ||
                                    body->soleShapeType == SPHERE_SHAPE_PROXYTYPE)) {
        btCollisionWorld::LocalShapeInfo child{-1, 0};
        TestConvex(object, body->soleShapeType, body->soleExtent, pose * body->soleToBody, &child);
        return true;
      }
    }
    const btCollisionShape& shape = *object->getCollisionShape();
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btCollisionWorld::LocalShapeInfo child{-1, i};
        TestConvex(object, *compound.getChildShape(i), pose * compound.getChildTransform(i),
                   &child);
      }
    } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE ||
               shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      TestConvex(object, shape, pose, nullptr);
    } else {
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), object, &shape,
                                      pose, result);
    }
    return true;
  }

  void TestConvex(const btCollisionObject* object, const btCollisionShape& shape,
                  const btTransform& pose, btCollisionWorld::LocalShapeInfo* info) {
    const int type = shape.getShapeType();
    if (type == SPHERE_SHAPE_PROXYTYPE) {
      const btVector3 radius(static_cast<const btSphereShape&>(shape).getRadius(), 0, 0);
      TestConvex(object, type, radius, pose, info);
    } else if (type == BOX_SHAPE_PROXYTYPE) {
      TestConvex(object, type, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                 pose, info);
    }
  }

  void TestConvex(const btCollisionObject* object, int shapeType, const btVector3& extent,
                  const btTransform& pose, btCollisionWorld::LocalShapeInfo* info) {
    const btVector3 localOrigin = pose.invXform(from);
    const btVector3 localDirection = pose.getBasis().transpose() * direction;
    btScalar distance;
    btVector3 normal;
    if (!RayEntersShape(shapeType, extent, localOrigin, localDirection, length, &distance,
                        &normal)) {
      return;
    }
    btCollisionWorld::LocalRayResult hit(object, info, pose.getBasis() * normal, distance / length);
    result.addSingleResult(hit, true);
  }

  // The broadphase's own walk of one of its trees, branch for branch and in its order (the
  // second child first), on a stack kept from ray to ray: Bullet's thread-safe build makes and
  // fills a fresh stack of 128 entries for each tree of each ray.
  void Walk(const btDbvt& tree, std::vector<const btDbvtNode*>& stack) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back(tree.m_root);
    btVector3 bounds[2];
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      bounds[0] = node->volume.Mins();
      bounds[1] = node->volume.Maxs();
      btScalar entry = 1;
      if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0, m_lambda_max)) {
        continue;
      }
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else {
        process(static_cast<const btBroadphaseProxy*>(node->data));
      }
    }
  }

  ClosestRay& result;
  btVector3 from;
  btVector3 to;
  btVector3 direction;
  btScalar length;
};

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  const btVector3 ab = b - a;
  const btVector3 ac = c - a;
  const btVector3 ap = p - a;
  const btScalar d1 = ab.dot(ap);
  const btScalar d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp);
  const btScalar d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp);
  const btScalar d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  const btScalar denominator = 1 / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

struct TriangleTouch final : btTriangleCallback {
  TriangleTouch(btVector3 center, btScalar radius) : center(center), sqrRadius(radius * radius) {}
  void processTriangle(btVector3* triangle, int, int) override {
    if (isTouching) return;
    const btVector3 nearest = ClosestOnTriangle(center, triangle[0], triangle[1], triangle[2]);
    isTouching = (nearest - center).length2() <= sqrRadius;
  }
  btVector3 center;
  btScalar sqrRadius;
  bool isTouching = false;
};

// Whether a sphere (world centre and radius) touches a simulation shape at a world pose; the
// shapes are the ones MakeShape builds, scale included.
bool SphereTouches(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                   const btTransform& pose) {
  const btVector3 local = pose.invXform(center);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()),
                              btClamped(local.y(), -half.y(), half.y()),
                              btClamped(local.z(), -half.z(), half.z()));
      return (nearest - local).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      return local.length2() <= reach * reach;
    }
    case TERRAIN_SHAPE_PROXYTYPE: {
      TriangleTouch touch(local, radius);
      const btVector3 extent(radius, radius, radius);
      static_cast<const btHeightfieldTerrainShape&>(shape).processAllTriangles(
          &touch, local - extent, local + extent);
      return touch.isTouching;
    }
    default:
      return false;
  }
}

// A sphere overlap from the broad phase's boxes: layers and triggers are sorted out first, then
// each remaining shape gets an exact test.
struct SphereOverlap final : btBroadphaseAabbCallback {
  SphereOverlap(btVector3 center, btScalar radius, int layerMask, bool hitsTriggers)
      : center(center), radius(radius), layerMask(layerMask), hitsTriggers(hitsTriggers) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!MayReport(object, layerMask, hitsTriggers)) return true;
    if (object->getUserIndex() == kColliderTag) {
      auto* collider = static_cast<ColliderProxy*>(object->getUserPointer());
      if (SphereTouches(center, radius, *collider->shape, object->getWorldTransform())) {
        found.emplace_back(collider->serial, collider->collider);
      }
      return true;
    }
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    const btCompoundShape& compound = *body->compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      ColliderProxy* solid = body->solids[static_cast<size_t>(i)];
      if (!solid || !IsOnLayers(*solid, layerMask)) continue;
      if (SphereTouches(center, radius, *compound.getChildShape(i),
                        object->getWorldTransform() * compound.getChildTransform(i))) {
        found.emplace_back(solid->serial, solid->collider);
      }
    }
    return true;
  }

  btVector3 center;
  btScalar radius;
  int layerMask;
  bool hitsTriggers;
  std::vector<std::pair<uint64_t, Collider*>> found;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  if (direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
  const float length = std::min(maxDistance, Physics::kUnlimitedRayLength);
  // A ray of no length reaches nothing.
  if (length == 0.0f) return false;
  impl_->Sync(gravity_);
  const Vector3 unit = direction.normalized();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  ClosestRay callback(origin, layerMask, HitsTriggers(triggers));
  RayCandidates candidates(callback, from, to);
  // Dynamic tree first, then the tree of objects at rest, as the broadphase walks them.
  for (const btDbvt& tree : impl_->broadphase.m_sets) candidates.Walk(tree, impl_->rayStack);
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
  const btVector3 middle = ToBt(center);
  const btVector3 extent(radius, radius, radius);
  SphereOverlap callback(middle, radius, layerMask, HitsTriggers(triggers));
  impl_->broadphase.aabbTest(middle - extent, middle + extent, callback);
  std::sort(callback.found.begin(), callback.found.end());
  callback.found.erase(std::unique(callback.found.begin(), callback.found.end()),
                       callback.found.end());
  std::vector<Collider*> result;
  result.reserve(callback.found.size());
  for (const auto& [serial, collider] : callback.found) result.push_back(collider);
  return result;
}

}  // namespace engine
