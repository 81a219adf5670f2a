#pragma once
// Keeps its object behind a target at a set distance and height, with damped turning and climbing,
// after every ordinary per-frame update (LateUpdate). Contract:
// - Does nothing while `target` is missing; a missing `lookAtTransform` only skips the final turn.
// - Yaw interpolates along the shorter arc; both damping factors (rate × frame time) are clamped
//   to [0, 1], so a long frame snaps instead of overshooting.
// - Usually starts disabled and is enabled by CameraMove when its glide ends.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Transform;
}

namespace brine {

class SmoothFollow : public engine::Component {
 public:
  SmoothFollow() = default;
  SmoothFollow(const SmoothFollow& other) = default;

  engine::Ref<engine::Transform> target;
  // Looked at after each step; not necessarily the target.
  engine::Ref<engine::Transform> lookAtTransform;
  // World units behind the target, measured horizontally.
  float distance = 10.0f;
  // World units above the target.
  float height = 5.0f;
  // Per second.
  float heightDamping = 2.0f;
  // Per second.
  float rotationDamping = 3.0f;
  // The camera's height is the target's height exactly.
  bool fixYPos = false;

 protected:
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
