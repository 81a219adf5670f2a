/*
 * Keeps one shake as a starting amplitude and a remaining time, and turns them into a camera
 * offset after each frame's updates. Shake sets the values, LateUpdate counts them down, and
 * CurrentAmplitude serves both the fade and the contest between shakes.
 */
#include "gameplay/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/rendering/Camera.h"

namespace brine {

namespace {

constexpr float kTwoPi = 6.2831853f;
// A long hitch must not skip a whole shake in one frame, nor stretch one.
constexpr float kLongestStep = 0.1f;

}  // namespace

void CameraShake::Shake(float amplitude, float seconds) {
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
  if (amplitude <= CurrentAmplitude()) return;
  amplitude_ = amplitude;
  duration_ = seconds;
  remaining_ = seconds;
  elapsed_ = 0.0f;
}

float CameraShake::CurrentAmplitude() const {
  if (remaining_ <= 0.0f || duration_ <= 0.0f) return 0.0f;
  // A shake of 0.4 over 0.5 s has 0.2 left after 0.25 s; a new one of 0.3 then replaces it, one of
  // 0.2 does not.
  return amplitude_ * remaining_ / duration_;
}

engine::Camera* CameraShake::Target() {
  if (!camera_) camera_ = GetComponent<engine::Camera>();
  return camera_.get();
}

void CameraShake::LateUpdate() {
  engine::Camera* camera = Target();
  if (camera == nullptr) return;
  if (remaining_ <= 0.0f) {
    camera->presentationOffset = engine::Vector3::zero;
    return;
  }
  const float step = std::clamp(engine::Time::unscaledDeltaTime(), 0.0f, kLongestStep);
  elapsed_ += step;
  remaining_ = std::max(remaining_ - step, 0.0f);
  const float strength = CurrentAmplitude();
  const engine::Transform* view = transform();
  camera->presentationOffset =
      view->right() * (strength * std::sin(kTwoPi * kRightFrequency * elapsed_)) +
      view->up() * (strength * std::cos(kTwoPi * kUpFrequency * elapsed_));
}

void CameraShake::OnDisable() {
  // Ends the shake, so enabling the component again does not resume it.
  remaining_ = 0.0f;
  if (engine::Camera* camera = Target()) camera->presentationOffset = engine::Vector3::zero;
}

}  // namespace brine
