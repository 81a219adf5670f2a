/*
 * Turns pointer drags, movement keys and the gamepad stick into one deflection and reports it to a
 * receiver. Pointer callbacks only record which pointer holds the stick and where; Update then
 * samples the sources once a frame and compares the result with isHeld_ to choose the start, move
 * or end message. Disabling the component closes an open move by the same route.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/input/Input.h"

namespace engine {

namespace {

float KeyAxis(KeyCode negative, KeyCode negativeArrow, KeyCode positive, KeyCode positiveArrow) {
  const bool isNegative = Input::GetKey(negative) || Input::GetKey(negativeArrow);
  const bool isPositive = Input::GetKey(positive) || Input::GetKey(positiveArrow);
  // Opposite keys held together cancel to 0.
  return (isPositive ? 1.0f : 0.0f) - (isNegative ? 1.0f : 0.0f);
}

// Tells held keys from a zero axis: with A and D both down the stick stays taken at zero
// deflection, so moves continue instead of ending.
bool AnyMoveKeyHeld() {
  for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow,
                      KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
    if (Input::GetKey(key)) return true;
  }
  return false;
}

}  // namespace

Joystick::Joystick() { isRaycastTarget = true; }

void Joystick::DeclareRequiredFields(RequiredFields& fields) const {
  // Optional, but a receiver that does not hear the stick is a wiring fault.
  const GameObject* target = receiver;
  if (target == nullptr) return;
  for (const char* message : {kMoveStartMessage, kMoveMessage, kMoveEndMessage}) {
    fields.RequireThat(std::string("receiver (hearing ") + message + ")",
                       target->HasMethod(message));
  }
}

// The drag, latch, held flag and axis keep their defaults, so a copy made in mid-drag starts
// released.
Joystick::Joystick(const Joystick& other)
    : Widget(other),
      PointerHandler(other),
      joystickName(other.joystickName),
      receiver(other.receiver),
      speed(other.speed),
      radius(other.radius),
      knobRadius(other.knobRadius),
      deadZone(other.deadZone),
      gamepadDeadZone(other.gamepadDeadZone),
      isUsingKeys(other.isUsingKeys),
      isUsingGamepad(other.isUsingGamepad) {}

void Joystick::Update() {
  Vector2 sampled;
  const bool isTaken = Sample(sampled);
  // A press released within one frame still counts as a touch of that frame.
  hasLatchedPress_ = false;
  if (isTaken) {
    axis_ = sampled;
    const bool isStart = !isHeld_;
    isHeld_ = true;
    Send(isStart ? kMoveStartMessage : kMoveMessage);
  } else if (isHeld_) {
    isHeld_ = false;
    // Cleared before sending, because Send builds its message from axis_.
    axis_ = Vector2::zero;
    Send(kMoveEndMessage);
  }
}

void Joystick::OnDisable() {
  Widget::OnDisable();
  dragPointer_ = kNoPointer;
  hasLatchedPress_ = false;
  // An idle stick has no open move, so it sends no end.
  if (!isHeld_) return;
  isHeld_ = false;
  axis_ = Vector2::zero;
  Send(kMoveEndMessage);
}

void Joystick::RemapReferences(const CloneMap& map) { receiver = map.Remap(receiver); }

void Joystick::OnPointerDown(int pointerId, Vector2 screenPoint) {
  // A second finger on the stick is ignored while the first holds it.
  if (dragPointer_ != kNoPointer) return;
  dragPointer_ = pointerId;
  dragPoint_ = screenPoint;
  hasLatchedPress_ = true;
}

void Joystick::OnPointerDrag(int pointerId, Vector2 screenPoint, bool /*isOver*/) {
  if (pointerId == dragPointer_) dragPoint_ = screenPoint;
}

void Joystick::OnPointerUp(int pointerId, Vector2 screenPoint, bool /*isOver*/) {
  if (pointerId != dragPointer_) return;
  dragPoint_ = screenPoint;
  // The latch and last point stay, so a tap finished before the next Update is still sampled where
  // it was released.
  dragPointer_ = kNoPointer;
}

void Joystick::OnPointerCancel(int pointerId) {
  if (pointerId == dragPointer_) dragPointer_ = kNoPointer;
}

bool Joystick::Sample(Vector2& axis) const {
  if (dragPointer_ != kNoPointer || hasLatchedPress_) {
    axis = ApplyDeadZone(DragAxis());
    return true;
  }
  if (isUsingKeys && AnyMoveKeyHeld()) {
    const Vector2 keys{KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow),
                       KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow)};
    // Two keys give (1, 1), which the clamp shortens to about (0.71, 0.71), so diagonals are no
    // stronger than straight moves.
    axis = ApplyDeadZone(Vector2::ClampMagnitude(keys, 1.0f));
    return true;
  }
  if (isUsingGamepad) {
    const Vector2 stick = Vector2::ClampMagnitude(Input::gamepadLeftStick(), 1.0f);
    // This threshold decides whether the stick is taken; deadZone then only zeroes the reading.
    // With deadZone at 0.3, a deflection of 0.2 holds the stick at zero.
    if (stick.magnitude() > gamepadDeadZone) {
      axis = ApplyDeadZone(stick);
      return true;
    }
  }
  return false;
}

float Joystick::baseRadius() const {
  return radius > 0.0f ? radius : std::min(size.x, size.y) * 0.5f;
}

Vector2 Joystick::knobOffset() const {
  // With a base radius of 100 and knobRadius 0.42 the travel is 58, leaving 42 for the knob
  // itself.
  const float travel = baseRadius() * (1.0f - std::clamp(knobRadius, 0.0f, 1.0f));
  return Vector2::ClampMagnitude(axis_, 1.0f) * travel;
}

Vector2 Joystick::DragAxis() const {
  const float uiRadius = baseRadius();
  const Vector2 scale = screenScale();
  // The smaller scale keeps the radius circular under uneven scaling: radius 60 at scale (2, 1.5)
  // is 90 pixels, so a 45-pixel drag reads 0.5.
  const float screenRadius = uiRadius * std::min(std::abs(scale.x), std::abs(scale.y));
  // Written negated so that NaN, as well as a zero radius, returns before the division.
  if (!(screenRadius > 0.0f)) return Vector2::zero;
  const Vector2 offset = dragPoint_ - screenRect().center();
  return Vector2::ClampMagnitude(offset / screenRadius, 1.0f);
}

Vector2 Joystick::ApplyDeadZone(Vector2 axis) const {
  return axis.magnitude() < deadZone ? Vector2::zero : axis;
}

void Joystick::Send(const char* message) const {
  GameObject* target = receiver;
  // A receiver on its way out (scene unload, Destroy) must not be called any more.
  if (!target || target->isMarkedForDestroy()) return;
  target->SendMessage(message, MovingJoystick{joystickName, axis_, value()});
}

}  // namespace engine
