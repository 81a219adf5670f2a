#pragma once
// How a swimmer hugs the ground under it, the rule the orca, its family and the creatures
// share: a ray from the centre of the swimmer's collider bounds straight down, the full height
// of the bounds long. Over ground that tilts it the body turns, each frame, part of the way to
// the ground's normal (pitch and yaw from that turn; as roll the z component of the current
// rotation's quaternion, taken as degrees, as the game has always done); over anything else
// its pitch and roll are levelled at once, the yaw kept; with nothing below it is left alone.
// The three differ only in the fields below, set by each swimmer's component.
#include "platform/physics/Physics.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace brine {

class GroundProbe;

class SlopeRule {
 public:
  // Layers the ray sees.
  int layerMask = engine::Physics::DefaultRaycastLayers;
  // Water tilts the body as "Terrain" does, instead of levelling it.
  bool isTiltingOnWater = false;
  // Fraction of the way to the tilted rotation per second (× the frame time, clamped to 1).
  float easing = 1.0f;

  // body: the swimmer's transform; collider: its own; ground: its probe, kept between frames.
  void Apply(engine::Transform* body, const engine::Collider& collider, GroundProbe* ground,
             float dt) const;

 private:
  bool IsTiltingGround(const engine::Transform* ground) const;
};

}  // namespace brine
