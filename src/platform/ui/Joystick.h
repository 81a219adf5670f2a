#pragma once
// The on-screen stick. Its widget rect is where a drag (mouse or finger) may start; the stick is
// also driven by WASD / arrow keys and by the gamepad's left stick. Contract:
// - Deflection is the drag's offset from the rect's centre divided by the radius (screen pixels),
//   clamped to the unit circle; keys give -1, 0 or 1 per axis, normalised onto the circle on the
//   diagonals; the gamepad stick is clamped to the circle. A deflection shorter than deadZone
//   reads as zero. Sources are taken in this order: a drag in progress, keys, gamepad.
// - Messages go to receiver by name with a MovingJoystick: "On_JoystickMoveStart" in the frame the
//   stick is taken (touched, key pressed, gamepad leaving its dead zone), "On_JoystickMove" in
//   every later frame while it is held, "On_JoystickMoveEnd" when it is let go, with zero
//   deflection. Hiding the joystick while held ends the move too, so a receiver never waits for
//   an end that cannot come. Without a receiver nothing is sent; a receiver must have registered
//   all three messages when its scene finishes building (a required-field check).
// - The joystick reads input whatever the time scale; receivers decide what a paused game does.
// - Drawn as a base disc of the radius and a knob of knobRadius × radius that follows the
//   deflection but travels only radius - knob radius, so at full deflection the knob touches the
//   base's rim from inside and never leaves it.
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/MovingJoystick.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

namespace engine {

class Joystick : public Widget, public PointerHandler {
 public:
  static constexpr const char* kMoveStartMessage = "On_JoystickMoveStart";
  static constexpr const char* kMoveMessage = "On_JoystickMove";
  static constexpr const char* kMoveEndMessage = "On_JoystickMoveEnd";

  Joystick();
  Joystick(const Joystick& other);

  std::string joystickName = "Joystick";
  Ref<GameObject> receiver;
  // Multiplies the deflection per axis into joystickValue.
  Vector2 speed{1.0f, 1.0f};
  // UI units; 0 or less: half the shorter side of the widget.
  float radius = 0.0f;
  // Knob radius as a fraction of the base radius, in (0, 1).
  float knobRadius = 0.42f;
  // Deflections shorter than this read as zero, in [0, 1).
  float deadZone = 0.0f;
  // The gamepad stick counts as taken only beyond this deflection (sticks rest slightly off).
  float gamepadDeadZone = 0.15f;
  bool isUsingKeys = true;
  bool isUsingGamepad = true;

  bool isHeld() const { return isHeld_; }
  Vector2 axis() const { return axis_; }
  Vector2 value() const { return Vector2::Scale(axis_, speed); }
  // The base radius in UI units (radius, or half the shorter side of the widget).
  float baseRadius() const;
  // The knob's centre from the base's centre, in UI units, for the current deflection.
  Vector2 knobOffset() const;

 protected:
  void Update() override;
  void DeclareRequiredFields(RequiredFields& fields) const override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

  void OnPointerDown(int pointerId, Vector2 screenPoint) override;
  void OnPointerDrag(int pointerId, Vector2 screenPoint, bool isOver) override;
  void OnPointerUp(int pointerId, Vector2 screenPoint, bool isOver) override;
  void OnPointerCancel(int pointerId) override;

 private:
  static constexpr int kNoPointer = -1000;

  // Reads this frame's sources; false when none holds the stick.
  bool Sample(Vector2& axis) const;
  Vector2 DragAxis() const;
  Vector2 ApplyDeadZone(Vector2 axis) const;
  void Send(const char* message) const;

  int dragPointer_ = kNoPointer;
  Vector2 dragPoint_;
  Vector2 axis_;
  bool isHeld_ = false;
  // Set by a press, cleared by the next Update: a press and release between two updates still
  // takes the stick for one frame.
  bool hasLatchedPress_ = false;
};

}  // namespace engine
