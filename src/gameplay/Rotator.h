#pragma once
// Decoration: spins its object about its own right axis, then its own up axis, every frame.
#include "platform/core/Component.h"

namespace brine {

class Rotator : public engine::Component {
 public:
  // Degrees per second of game time.
  float rightSpeed = 0.0f;
  float upSpeed = 0.0f;

 protected:
  void Update() override;
};

}  // namespace brine
