#pragma once
// Shakes the picture of the camera on its object: each frame it sets the Camera's
// presentationOffset, which only the drawing reads, so the camera's transform, what the camera
// sees for the game (visibility) and every rule stay on the unshaken pose. A shake is a
// deterministic wobble across the camera's right and up axes that fades out linearly over its
// time; a new shake replaces the running one only when it is stronger than what is left of it.
// Effects time is real time (unscaled), so a shake never freezes on screen during a pause.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
}  // namespace engine

namespace brine {

class CameraShake : public engine::Component {
 public:
  // Wobbles per second across the right and the up axis; unequal, so the path is not a line.
  static constexpr float kRightFrequency = 23.0f;
  static constexpr float kUpFrequency = 29.0f;

  // Metres of the largest offset at the start, seconds until it has faded out.
  void Shake(float amplitude, float seconds);
  bool IsShaking() const { return remaining_ > 0.0f; }
  // Metres the shake would move the picture now, before its wobble.
  float CurrentAmplitude() const;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  engine::Camera* Target();

  engine::Ref<engine::Camera> camera_;
  float amplitude_ = 0.0f;
  float duration_ = 0.0f;
  float remaining_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace brine
