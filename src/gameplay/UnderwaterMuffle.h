#pragma once
// Muffles what the player hears while the camera is under the sea's surface: each frame, after
// the camera has moved, it tells the engine's audio whether the camera's eye is below waterLevel,
// and the audio eases the effects bus into its low-pass (or out of it). Sits on the main camera.
// Presentation only: it reads the camera's pose and writes nothing the game simulates. Leaving
// (disabled, destroyed, the scene gone) lifts the muffle.
#include "platform/core/Component.h"

namespace brine {

class UnderwaterMuffle : public engine::Component {
 public:
  // World height of the water's surface.
  float waterLevel = 0.0f;
  // Metres the eye must be below the surface: the waves' crests pass over a camera skimming it.
  float depthMargin = 0.3f;

  bool isUnderwater() const { return isUnderwater_; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool isUnderwater_ = false;
};

}  // namespace brine
