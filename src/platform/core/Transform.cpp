/*
 * Keeps an object's local pose and its place in the tree, and derives world poses from them
 * through the parents. World values and matrices are cached and compared with poseRevision_; a
 * change must go through MarkSubtreeMoved, which raises that number here and in all descendants.
 * World setters convert to local values and then take the same path. A separate drawn pose can
 * replace the world pose for drawing without touching the real one.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/ChangeStamps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformWatcher.h"

namespace engine {
namespace {

// An axis scaled to 0 cannot be undone; giving 0 keeps infinities and NaN from the division out of
// the poses.
float SafeDivide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

Vector3 SafeDivide(Vector3 value, Vector3 by) {
  return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

// Null when no engine is alive; the transform then works without change stamps.
ChangeStamps* CurrentChangeStamps() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->changeStamps() : nullptr;
}

DrawnPoseClock* CurrentDrawnPoseClock() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->drawnPoseClock() : nullptr;
}

}  // namespace

Transform::Transform()
    : changeStamps_(CurrentChangeStamps()), drawnPoseClock_(CurrentDrawnPoseClock()) {
  if (changeStamps_) changeStampSlot_ = changeStamps_->Acquire();
}

// Takes over the local pose but not other's parent, children or watcher, and acquires a stamp slot
// of its own, since the destructor releases it.
Transform::Transform(const Transform& other)
    : Component(other),
      changeStamps_(CurrentChangeStamps()),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      drawnPoseClock_(CurrentDrawnPoseClock()) {
  if (changeStamps_) changeStampSlot_ = changeStamps_->Acquire();
}

Transform::~Transform() {
  if (changeStamps_) changeStamps_->Release(changeStampSlot_);
}

void Transform::BumpChangeStamp() const {
  if (changeStamps_) changeStamps_->Bump(changeStampSlot_);
}

// Descendants are included because their world poses hang on this one. Raising poseRevision_ makes
// the cached pose, matrix and drawn matrix stale at once; they are rebuilt when next asked for.
// worldPoseVersion_ is counted apart so that SetWorldPoseSilently can take its own step back.
void Transform::MarkSubtreeMoved() {
  ++worldPoseVersion_;
  ++poseRevision_;
  BumpChangeStamp();
  if (watcher_) watcher_->TransformMoved(watchSlot_);
  for (Transform* child : children_) child->MarkSubtreeMoved();
}

void Transform::SetWatcher(TransformWatcher* watcher, int slot) {
  watcher_ = watcher;
  watchSlot_ = watcher ? slot : -1;
}

// The same arithmetic as composing through the parents one by one, so cached and uncached
// values agree to the bit.
void Transform::RefreshWorldPose() const {
  // Comparing its own number is enough: a move higher up has raised it too.
  if (cachedRevision_ == poseRevision_) return;
  if (parent_) {
    cachedPosition_ = parent_->TransformPoint(localPosition_);
    cachedRotation_ = parent_->rotation() * localRotation_;
    // Multiplied axis by axis, so the skew that a turned child gets under an unevenly scaled
    // parent is not in this value; localToWorldMatrix does carry it.
    cachedScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
  } else {
    cachedPosition_ = localPosition_;
    cachedRotation_ = localRotation_;
    cachedScale_ = localScale_;
  }
  cachedRevision_ = poseRevision_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (cachedMatrixRevision_ != poseRevision_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    cachedMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    cachedMatrixRevision_ = poseRevision_;
  }
  return cachedMatrix_;
}

namespace {

// Bit for bit: a write of the values already there is no move, so it neither wakes a resting
// body nor invalidates what is cached of the pose.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
  if (Same(localPosition_, position)) return;
  localPosition_ = position;
  MarkSubtreeMoved();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  // Normalized before comparing, because the stored rotation is; the same turn given at another
  // length would otherwise look like a move.
  const Quaternion normalized = rotation.normalized();
  if (Same(localRotation_, normalized)) return;
  localRotation_ = normalized;
  MarkSubtreeMoved();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (Same(localScale_, scale)) return;
  localScale_ = scale;
  MarkSubtreeMoved();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  SetLocalRotation(Quaternion::Euler(degrees));
}

void Transform::BeginDrawnPoses() { Engine::Current().drawnPoseClock().BeginFrame(); }

// Takes a world pose. It leaves the local pose and poseRevision_ alone, so position() and
// rotation() go on giving the real one.
void Transform::SetDrawnPose(Vector3 position, Quaternion rotation) {
  if (!drawnPoseClock_) return;
  drawnPosition_ = position;
  drawnRotation_ = rotation;
  // A later move of this object or of one above it raises poseRevision_ and so voids the drawn
  // pose, even within the same frame.
  drawnRevision_ = poseRevision_;
  drawnPoseFrame_ = drawnPoseClock_->frame();
  // Children's drawn matrices hang on this one.
  drawnPoseClock_->NoteChange();
}

const Matrix4x4& Transform::drawnLocalToWorldMatrix() const {
  if (!drawnPoseClock_) return localToWorldMatrix();
  const uint64_t changes = drawnPoseClock_->changes();
  // Both numbers are needed: a drawn pose set on a parent changes this matrix without raising
  // poseRevision_ here.
  if (cachedDrawnRevision_ == poseRevision_ && cachedDrawnChanges_ == changes) {
    return cachedDrawnMatrix_;
  }
  if (drawnRevision_ == poseRevision_ && drawnPoseFrame_ == drawnPoseClock_->frame()) {
    // The drawn position and rotation are already in world space, so the parent's matrix must not
    // be applied again.
    cachedDrawnMatrix_ = Matrix4x4::TRS(drawnPosition_, drawnRotation_, lossyScale());
  } else if (parent_) {
    // Children follow a parent's drawn pose. With a parent at x 0 drawn at x 1 and no turn or
    // scaling, a child at local x 2 is drawn at x 3, while its position() stays at x 2.
    cachedDrawnMatrix_ = parent_->drawnLocalToWorldMatrix() *
                         Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  } else {
    cachedDrawnMatrix_ = localToWorldMatrix();
  }
  cachedDrawnRevision_ = poseRevision_;
  cachedDrawnChanges_ = changes;
  return cachedDrawnMatrix_;
}

Vector3 Transform::position() const {
  RefreshWorldPose();
  return cachedPosition_;
}

void Transform::SetPosition(Vector3 position) {
  // Under an unturned parent at x 10 with scale 2, world x 16 becomes local x 3.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
  RefreshWorldPose();
  return cachedRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  // The world rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

// Writes both values before marking, so the subtree is walked and a watcher told once instead of
// twice.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  const Vector3 local = parent_ ? parent_->InverseTransformPoint(position) : position;
  const Quaternion turn =
      (parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation).normalized();
  if (Same(local, localPosition_) && Same(turn, localRotation_)) return;
  localPosition_ = local;
  localRotation_ = turn;
  MarkSubtreeMoved();
}

void Transform::SetWorldPoseSilently(Vector3 position, Quaternion rotation) {
  uint64_t ownVersion = worldPoseVersion_;
  SetPositionAndRotation(position, rotation);
  // Hides the move from readers of this object's worldPoseVersion_ alone. Caches, the change stamp
  // and the watcher have still been told, and the versions of the children stay raised.
  worldPoseVersion_ = ownVersion;
}

Vector3 Transform::lossyScale() const {
  RefreshWorldPose();
  return cachedScale_;
}

void Transform::SetForward(Vector3 direction) {
  // A zero vector names no direction, so the rotation stays as it is.
  if (direction.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

void Transform::SetRight(Vector3 direction) {
  if (direction.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::right, direction));
}

void Transform::SetUp(Vector3 direction) {
  if (direction.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::up, direction));
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  // Scale, then turn, then shift. Without a turn, point x 3 at scale 2 and local position x 5
  // gives x 11 in the parent's space.
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
  Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, vector);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

// Undoes one level of TransformPoint in reverse order: x 11 less 5 is 6, divided by 2 is 3. An
// axis with scale 0 gives 0.
Vector3 Transform::ParentPointToLocal(Vector3 parentPoint) const {
  Vector3 unrotated = Quaternion::Inverse(localRotation_) * (parentPoint - localPosition_);
  return SafeDivide(unrotated, localScale_);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  // The parents are undone first, from the root down, since this level's values are in the
  // parent's space.
  return ParentPointToLocal(parent_ ? parent_->InverseTransformPoint(point) : point);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  // Undoes the rotation but no scale, so the length is kept, unlike in InverseTransformVector.
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
  return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::kSelf) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
  if (relativeTo == Space::kSelf) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDegrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angleDegrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 pivot, Vector3 axis, float angleDegrees) {
  Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
  // Swings the offset from the pivot and turns the object with it: from x 3, half a turn about the
  // up axis through pivot x 1 leads to x -1.
  SetPositionAndRotation(pivot + turn * (position() - pivot), turn * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 direction = target - position();
  if (direction.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  SetPosition(position() +
              (relativeTo == Space::kSelf ? TransformDirection(translation) : translation));
}

// Changes the links and nothing else. Cached poses still hold the old parent's values until the
// subtree is marked as moved, which SetParent does at its end.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A parent from the object's own subtree would close a loop, and walks such as root() and
  // MarkSubtreeMoved would not end.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Write("Transform.SetParent: '" + parent->name() + "' lies under '" + name() +
               "'; parenting refused");
    return;
  }
  // Read before detaching, as these values depend on the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    // A child lives in its parent's scene, so it unloads (or survives) with it.
    if (parent->gameObject()->scene() != gameObject()->scene()) {
      parent->gameObject()->scene()->AdoptHierarchy(gameObject());
    }
  }
  // Otherwise the local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ =
        (parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation)
            .normalized();
    // World scale 4 under a parent of scale 2 becomes local scale 2.
    localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
  }
  // Needed even when the local values are unchanged, because the world pose now comes from another
  // parent.
  MarkSubtreeMoved();
  gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Write("Transform.GetChild: index " + std::to_string(index) + " is out of range for '" +
               name() + "' with " + std::to_string(childCount()) + " children");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Transform* child : children_) {
    if (!child->isAlive() || child->name() != first) continue;
    if (slash == std::string::npos) return child;
    // Names may repeat among siblings: for "a/b", when the first "a" has no "b" below it, the
    // search goes on with the next "a".
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Counts the object itself as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  // Siblings are found through the parent's list, so an object without a parent has no place to
  // look up and gives 0.
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
