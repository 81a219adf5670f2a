/*
 * Animates an object's Transform through Tween components attached to that object, reusing the one
 * of the wanted kind if there is one. The starters call Prepare, which finds or adds the component
 * and resets its clock, then record the start and target values. Update advances the time and
 * passes an eased fraction to Apply until Complete sets the final pose and sends the message. A
 * finished or stopped tween stays attached but disabled, ready for the next start.
 */
#include "platform/ui/Tween.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

Tween* Tween::MoveTo(GameObject* object, Vector3 localTarget, float seconds, EaseType easing,
                     GameObject* receiver, const std::string& message) {
  Tween* tween = Prepare(object, TweenKind::kPosition, seconds, easing, receiver, message);
  if (tween) {
    // Reading the live pose lets a tween that replaces a running one continue from where the
    // object is, without a jump. Prepare returns null for a null object, so object is only used
    // inside this check.
    tween->startPosition_ = object->transform()->localPosition();
    tween->targetPosition_ = localTarget;
  }
  return tween;
}

Tween* Tween::RotateTo(GameObject* object, Quaternion localTarget, float seconds, EaseType easing,
                       GameObject* receiver, const std::string& message) {
  Tween* tween = Prepare(object, TweenKind::kRotation, seconds, easing, receiver, message);
  if (tween) {
    tween->startRotation_ = object->transform()->localRotation();
    // Normalised because this value is both the end of the interpolation and the rotation that
    // Complete writes directly.
    tween->targetRotation_ = localTarget.normalized();
  }
  return tween;
}

// The angles collapse into one orientation, so a target of 360 degrees about an axis equals 0 and
// makes no full turn.
Tween* Tween::RotateTo(GameObject* object, Vector3 localEulerTarget, float seconds, EaseType easing,
                       GameObject* receiver, const std::string& message) {
  return RotateTo(object, Quaternion::Euler(localEulerTarget), seconds, easing, receiver, message);
}

void Tween::Stop(GameObject* object) {
  Stop(object, TweenKind::kPosition);
  Stop(object, TweenKind::kRotation);
}

void Tween::Stop(GameObject* object, TweenKind kind) {
  if (!object) return;
  for (Tween* tween : object->GetComponents<Tween>()) {
    if (tween->kind_ != kind) continue;
    // Neither Apply nor Complete runs here, so the object stays in the pose it has reached.
    tween->isRunning_ = false;
    tween->SetEnabled(false);
  }
}

bool Tween::IsTweening(const GameObject* object) {
  if (!object) return false;
  for (const Tween* tween : object->GetComponents<Tween>()) {
    // The running flag is tested rather than the enabled state, so a tween waiting on an inactive
    // object still counts.
    if (tween->isRunning_) return true;
  }
  return false;
}

Tween* Tween::Prepare(GameObject* object, TweenKind kind, float seconds, EaseType easing,
                      GameObject* receiver, const std::string& message) {
  if (!object) {
    Log::Write("Tween: no object to move (message '" + message + "' will not be sent)");
    return nullptr;
  }
  Tween* tween = nullptr;
  for (Tween* existing : object->GetComponents<Tween>()) {
    if (existing->kind_ == kind) tween = existing;
  }
  if (!tween) {
    tween = object->AddComponent<Tween>();
    tween->kind_ = kind;
  }
  // Overwriting the fields in place is what discards the message and receiver of a tween being
  // replaced.
  tween->easing_ = easing;
  tween->duration_ = seconds;
  tween->elapsed_ = 0.0f;
  tween->receiver_ = receiver;
  // Remembers that a receiver was given, because receiver_ may be null by the end. Complete can
  // then tell a lost receiver from the default and does not send the message to the tweened object
  // by mistake.
  tween->hasOwnReceiver_ = receiver != nullptr;
  tween->message_ = message;
  GameObject* told = receiver != nullptr ? receiver : object;
  BRINE_ASSERT(message.empty() || told->HasMethod(message),
               "Tween on '" + object->name() + "': '" + told->name() +
                   "' registered no method '" + message + "' to call at the end");
  tween->isRunning_ = true;
  tween->SetEnabled(true);
  return tween;
}

void Tween::Update() {
  if (!isRunning_) {
    SetEnabled(false);
    return;
  }
  elapsed_ += Time::deltaTime();
  // The negated test also catches a NaN duration, and it keeps the division below from dividing by
  // zero.
  if (!(duration_ > 0.0f) || elapsed_ >= duration_) {
    Complete();
    return;
  }
  Apply(Easing::Evaluate(easing_, elapsed_ / duration_));
}

void Tween::RemapReferences(const CloneMap& map) { receiver_ = map.Remap(receiver_); }

// The unclamped interpolations let an easing curve that leaves the range 0 to 1 carry the object
// past its target and back.
void Tween::Apply(float fraction) {
  Transform* moved = transform();
  if (kind_ == TweenKind::kPosition) {
    moved->SetLocalPosition(Vector3::LerpUnclamped(startPosition_, targetPosition_, fraction));
  } else {
    moved->SetLocalRotation(Quaternion::SlerpUnclamped(startRotation_, targetRotation_, fraction));
  }
}

void Tween::Complete() {
  if (kind_ == TweenKind::kPosition) {
    transform()->SetLocalPosition(targetPosition_);
  } else {
    transform()->SetLocalRotation(targetRotation_);
  }
  // The state is closed before the message goes out; otherwise a new tween started by the receiver
  // on this same component would be switched off again.
  isRunning_ = false;
  SetEnabled(false);
  if (message_.empty()) return;
  GameObject* receiver = hasOwnReceiver_ ? receiver_.get() : gameObject();
  if (!receiver) {
    Log::Write("Tween on '" + name() + "': receiver of '" + message_ + "' is gone");
    return;
  }
  // Copied first: the receiver may start a new tween of this kind, which rewrites message_.
  const std::string message = message_;
  receiver->SendMessage(message);
}

}  // namespace engine
