/*
 * Moves an object along a list of points at constant speed, spending each frame's travel distance
 * point by point.
 */
#include "menus/PathMover.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace brine {

// Heads for the first point from wherever the figure stands; a call during a run also starts the
// path over.
void PathMover::StartMoving() {
  if (points.empty()) {
    engine::Log::Write("PathMover '" + name() + "': no path points; the figure stays put");
    return;
  }
  targetIndex_ = 0;
  isMoving_ = true;
}

void PathMover::StopMoving() { isMoving_ = false; }

void PathMover::Update() {
  if (!isMoving_) return;
  float distance = speed * engine::Time::deltaTime();
  // Bounded so a path of coincident points cannot spin within one frame.
  for (size_t hops = 0; isMoving_ && distance > 0.0f && hops <= points.size(); ++hops) {
    distance = StepTowardsTarget(distance);
  }
}

// Returns the distance left after this step. With distance 3 and gap 2 it lands on the point and
// returns 1 for the next; with gap 5 it covers 3/5 of the offset and returns 0.
float PathMover::StepTowardsTarget(float distance) {
  engine::Transform* self = transform();
  const engine::Vector3 from = self->position();
  const engine::Vector3 to = points[targetIndex_];
  const engine::Vector3 offset = to - from;
  const float gap = offset.magnitude();
  // A near-zero offset has no usable direction, so the old facing is kept.
  if (isFacingPath && gap > 1e-4f) self->SetForward(offset);
  if (gap > distance) {
    self->SetPosition(from + offset * (distance / gap));
    return 0.0f;
  }
  self->SetPosition(to);
  AdvanceTarget();
  return distance - gap;
}

void PathMover::AdvanceTarget() {
  if (targetIndex_ + 1 < points.size()) {
    ++targetIndex_;
  } else if (isLooping) {
    targetIndex_ = 0;
  } else {
    isMoving_ = false;
  }
}

}  // namespace brine
