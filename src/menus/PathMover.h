#pragma once
// Moves its object along a path laid out in the scene: world points visited in order at a steady
// speed, the object facing where it goes, round again from the first point when looping. It sits
// still until StartMoving, so a figure can wait for its cue.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace brine {

class PathMover : public engine::Component {
 public:
  // World positions, in order.
  std::vector<engine::Vector3> points;
  // Metres per second of game time.
  float speed = 5.0f;
  bool isLooping = true;
  bool isFacingPath = true;

  // From the object's place towards the first point. Fewer than one point logs and stays put.
  void StartMoving();
  void StopMoving();
  bool isMoving() const { return isMoving_; }
  // The point being headed for.
  size_t targetIndex() const { return targetIndex_; }

 protected:
  void Update() override;

 private:
  // Moves at most distance towards the target; returns what is left of it on arrival.
  float StepTowardsTarget(float distance);
  void AdvanceTarget();

  size_t targetIndex_ = 0;
  bool isMoving_ = false;
};

}  // namespace brine
