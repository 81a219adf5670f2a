#pragma once
// Glides its own object into a set local pose during the first second after it starts, then hands
// the camera over to the SmoothFollow component of the same object. Contract:
// - Both tweens (position and rotation) are linear, 1 s long, in local space and in game time;
//   each reports its end through "MovementComplete", which therefore runs twice.
// - SmoothFollow is expected to start disabled; this component only ever enables it.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace brine {

class CameraMove : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kMovementComplete = "MovementComplete";

  // Seconds of game time the glide takes.
  static constexpr float kMoveSeconds = 1.0f;

  CameraMove();
  CameraMove(const CameraMove& other) = default;

  // Local position to reach.
  engine::Vector3 targetPos;
  // Local Euler angles to reach, in degrees.
  engine::Vector3 targetAngles;
  bool isAnimDone = false;

  bool IsAnimDone() const { return isAnimDone; }
  void MovementComplete();

 protected:
  void Start() override;
};

}  // namespace brine
