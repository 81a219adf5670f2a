#pragma once
// The ground under one swimmer: a ray straight down, cast again only when its answer may have
// changed. A swimmer at rest asks the same ray every frame; it is cast once and its answer kept
// while the ray is the same to the bit (origin, length, layers, the physics world's trigger
// setting) and the ground it found is the same collider, still taking part in the world,
// neither moved (by code or by the physics step) nor reshaped (a new height field, size or
// trigger flag). The answer is kept
// only when that ground lies no deeper than the bottom of the swimmer's bounds, the ground it
// rests on: the ray to it runs inside the swimmer's own body, where no other solid collider
// can come without pushing into it, so the kept answer is the one a new cast would give.
// Ground farther below, or none, is cast for again every frame: something may move in between.
// Owned by the swimmer's component; a copy (a pooled creature made from its template) starts
// with nothing kept.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Collider;
}  // namespace engine

namespace brine {

class GroundProbe {
 public:
  GroundProbe() = default;
  GroundProbe(const GroundProbe&) {}
  GroundProbe& operator=(const GroundProbe&) { return *this = GroundProbe(); }
  GroundProbe(GroundProbe&&) = default;
  GroundProbe& operator=(GroundProbe&&) = default;

  // The first collider straight below origin within length on layerMask, as Physics::Raycast
  // answers; bodyHalfHeight is the swimmer's bounds' half height (its reach below origin).
  bool Cast(engine::Vector3 origin, float length, int layerMask, float bodyHalfHeight,
            engine::RaycastHit* hit);
  // Rays really cast, for tests and benchmarks.
  int castCount() const { return castCount_; }

 private:
  bool IsKeptAnswerValid(engine::Vector3 origin, float length, int layerMask) const;

  bool isKept_ = false;
  engine::Vector3 origin_;
  float length_ = 0.0f;
  int layerMask_ = 0;
  bool doQueriesHitTriggers_ = false;
  engine::RaycastHit hit_;
  engine::Ref<engine::Collider> ground_;
  uint64_t groundPoseRevision_ = 0;
  uint64_t groundShapeRevision_ = 0;
  int castCount_ = 0;
};

}  // namespace brine
