#pragma once
// Gives the camera on its object its own cull distance for the four model layers (20 to 23), at
// creation and whenever UpdateCulling is called; every other layer is left to the far plane.
// Dead bodies go back to the pool only once no camera sees them, so these distances also decide
// how soon a kill frees its creature.
#include "platform/core/Component.h"

namespace brine {

class CameraCulling : public engine::Component {
 public:
  static constexpr int kCloseLayer = 20;
  static constexpr int kMiddleLayer = 21;
  static constexpr int kFarLayer = 22;
  static constexpr int kBackgroundLayer = 23;

  // Metres from the camera.
  float closeDistance = 10.0f;
  float middleDistance = 20.0f;
  float farDistance = 30.0f;
  float backgroundDistance = 40.0f;

  void UpdateCulling();

 protected:
  void Awake() override { UpdateCulling(); }
};

}  // namespace brine
