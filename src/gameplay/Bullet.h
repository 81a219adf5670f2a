#pragma once
// A projectile: flies along its own forward axis at 0.8 units per second of game time and is
// destroyed 2 s of real time after it started, paused or not.
#include "platform/core/Component.h"

namespace brine {

class Bullet : public engine::Component {
 public:
  // Real seconds since the application started, at the projectile's start.
  float startTime = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace brine
