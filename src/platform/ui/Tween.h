#pragma once
// Moves an object's local position or turns its local rotation to a target over a time with an
// easing curve, in game time (a tween stands still while the time scale is 0), then sends a named
// message once. Contract:
// - One tween per kind (position, rotation) and object: starting a new one of the same kind
//   replaces the running one, which then never sends its message; the two kinds run side by side.
// - The tween starts from the pose the object has when it is started; at its end the object is
//   exactly at the target, then the message goes to the receiver (default: the tweened object)
//   through SendMessage, so every component of the receiver that registered the name hears it. An
//   empty message name sends nothing; a receiver destroyed in the meantime gets nothing (logged).
// - A tween of an inactive object waits until the object is active again. A duration of 0 or less
//   ends at the first update.
// - Rotations interpolate spherically (shorter way) from the start to the target rotation.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Easing.h"

namespace engine {

enum class TweenKind { kPosition, kRotation };

class Tween : public Component {
 public:
  static Tween* MoveTo(GameObject* object, Vector3 localTarget, float seconds,
                       EaseType easing = EaseType::kLinear, GameObject* receiver = nullptr,
                       const std::string& message = "");
  static Tween* RotateTo(GameObject* object, Quaternion localTarget, float seconds,
                         EaseType easing = EaseType::kLinear, GameObject* receiver = nullptr,
                         const std::string& message = "");
  // Target as local Euler angles in degrees.
  static Tween* RotateTo(GameObject* object, Vector3 localEulerTarget, float seconds,
                         EaseType easing = EaseType::kLinear, GameObject* receiver = nullptr,
                         const std::string& message = "");
  // Stops the object's running tweens (of one kind) without their messages.
  static void Stop(GameObject* object);
  static void Stop(GameObject* object, TweenKind kind);
  static bool IsTweening(const GameObject* object);

  TweenKind kind() const { return kind_; }
  bool isRunning() const { return isRunning_; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }
  EaseType easing() const { return easing_; }
  const std::string& message() const { return message_; }

 protected:
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  static Tween* Prepare(GameObject* object, TweenKind kind, float seconds, EaseType easing,
                        GameObject* receiver, const std::string& message);
  void Apply(float fraction);
  void Complete();

  TweenKind kind_ = TweenKind::kPosition;
  EaseType easing_ = EaseType::kLinear;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  bool isRunning_ = false;
  Vector3 startPosition_;
  Vector3 targetPosition_;
  Quaternion startRotation_;
  Quaternion targetRotation_;
  Ref<GameObject> receiver_;
  bool hasOwnReceiver_ = false;
  std::string message_;
};

}  // namespace engine
