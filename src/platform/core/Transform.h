#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// Contract (engine convention: left-handed, y up, z forward, Euler angles in degrees):
// - Every GameObject has exactly one Transform, created with it; it cannot be destroyed alone.
// - Local values are relative to the parent; world values are composed through the parents
//   (point = parent.TransformPoint(localPosition + localRotation * (localScale * p))).
// - Getters are named after the value (position()), setters Set... (SetPosition(v)).
// - Rotate(e) turns about the object's own axes: rotation <- rotation * Euler(e).
//   RotateAround(pivot, axis, angle): position <- pivot + AngleAxis(angle, axis) *
//   (position - pivot), rotation <- AngleAxis(angle, axis) * rotation.
// - Change marker: worldPoseVersion() changes whenever this transform's world pose may have
//   changed (its own local values, an ancestor's, or its parent). Systems keeping a copy of the
//   pose (physics) compare versions; SetWorldPoseSilently writes a pose without changing this
//   transform's own version, so a system can write back without seeing its own write as a move.
//   Writing the local values a transform already has, bit for bit, is no change.
// - World values (position, rotation, scale, the local-to-world matrix) are cached and computed
//   again only after poseRevision() changed; poseRevision() changes on every change of the world
//   pose, silent writes included.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Space { kSelf, kWorld };

class ChangeStamps;
class DrawnPoseClock;
class TransformWatcher;

class Transform final : public Component {
 public:
  Transform();
  // Copies the local pose, not the place in the hierarchy.
  Transform(const Transform& other);
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees);

  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // World scale, ignoring the skew a rotated parent with non-uniform scale would give.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  // rotation <- LookRotation(direction, world up); a zero direction is ignored.
  void SetForward(Vector3 direction);
  // rotation <- FromToRotation(world right / up, direction).
  void SetRight(Vector3 direction);
  void SetUp(Vector3 direction);

  Vector3 TransformPoint(Vector3 point) const;
  Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
  Vector3 TransformVector(Vector3 vector) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  Vector3 InverseTransformVector(Vector3 vector) const;

  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::kSelf);
  void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::kSelf);
  void RotateAround(Vector3 pivot, Vector3 axis, float angleDegrees);
  // Turns forward towards the target; a target at the position itself is ignored.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up);
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up);
  // kSelf moves along the object's own axes (rotation, not scale).
  void Translate(Vector3 translation, Space relativeTo = Space::kSelf);

  Transform* parent() const { return parent_; }
  // With worldPositionStays the world pose is kept, else the local values. A parent inside this
  // transform's own subtree is refused with a log line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null (logged) for an index out of range.
  Transform* GetChild(int index) const;
  // A child by name, or a path "child/grandchild"; inactive children included. Null when absent.
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;

  uint64_t worldPoseVersion() const { return worldPoseVersion_; }
  void SetWorldPoseSilently(Vector3 position, Quaternion rotation);
  uint64_t poseRevision() const { return poseRevision_; }
  // Local to world: parent's matrix · TRS(local position, rotation, scale).
  const Matrix4x4& localToWorldMatrix() const;

  // The pose to draw this frame in place of the simulated one (the physics world's interpolation
  // between fixed steps). It holds until the pose changes or the next frame's poses are set;
  // game code never sees it. drawnLocalToWorldMatrix() is the matrix with every such pose of
  // this transform and its ancestors applied.
  void SetDrawnPose(Vector3 position, Quaternion rotation);
  const Matrix4x4& drawnLocalToWorldMatrix() const;
  // Starts a new frame of drawn poses: every pose set before it is dropped.
  static void BeginDrawnPoses();

  // This object's slot in the engine's ChangeStamps; -1 when made without an engine.
  int changeStampSlot() const { return changeStampSlot_; }
  // Moves this object's change stamp (for changes other than the pose, which move it anyway).
  void BumpChangeStamp() const;

  // Null watcher to stop; see TransformWatcher.
  void SetWatcher(TransformWatcher* watcher, int slot);
  TransformWatcher* watcher() const { return watcher_; }
  int watchSlot() const { return watchSlot_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Object;

  Vector3 ParentPointToLocal(Vector3 parentPoint) const;
  // Marks this subtree's world pose as changed.
  void MarkSubtreeMoved();
  void DetachFromParent();
  void RefreshWorldPose() const;

  // Grouped by use, since a crowd's transforms are touched every frame, each group on lines of
  // its own: all a move marks (this transform and each one below it); all a move reads and
  // writes, with what the cached world values are keyed on, so that a body's pose written back
  // by the physics step touches two lines; the cached world pose; the cached matrix, which a
  // child's matrix is built from. The drawn pose's values come last.
  alignas(64) uint64_t poseRevision_ = 0;
  uint64_t worldPoseVersion_ = 0;
  ChangeStamps* changeStamps_ = nullptr;
  TransformWatcher* watcher_ = nullptr;
  int changeStampSlot_ = -1;
  int watchSlot_ = -1;
  std::vector<Transform*> children_;

  // World values as of cachedRevision_ / cachedMatrixRevision_ (~0: never computed).
  alignas(64) mutable uint64_t cachedRevision_ = ~uint64_t{0};
  mutable uint64_t cachedMatrixRevision_ = ~uint64_t{0};
  Transform* parent_ = nullptr;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one;

  alignas(64) mutable Vector3 cachedPosition_;
  mutable Quaternion cachedRotation_;
  mutable Vector3 cachedScale_;
  // The engine's (null for a transform made without one, which draws its simulated pose).
  DrawnPoseClock* drawnPoseClock_ = nullptr;
  // The drawn pose is valid while drawnRevision_ == poseRevision_ and drawnPoseFrame_ is the
  // clock's frame.
  uint64_t drawnRevision_ = ~uint64_t{0};
  uint64_t drawnPoseFrame_ = 0;

  alignas(64) mutable Matrix4x4 cachedMatrix_;
  Vector3 drawnPosition_;
  Quaternion drawnRotation_;
  // Keyed on the pose and on the clock's changes, which every drawn pose set anywhere moves.
  mutable Matrix4x4 cachedDrawnMatrix_;
  mutable uint64_t cachedDrawnRevision_ = ~uint64_t{0};
  mutable uint64_t cachedDrawnChanges_ = 0;
};

}  // namespace engine
