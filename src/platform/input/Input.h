#pragma once
// The game's view of input: a static facade over the current engine's InputSystem, which
// samples its source at the start of every frame. "Down" and "Up" are true only in the frame the
// change happened; the plain forms mean held. Positions are screen pixels with the origin at the
// bottom-left corner and y up. Without a running engine every query reads as idle. Input is
// sampled whatever the time scale, so keys work while the game is paused.
#include <string>

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class InputState;

class Input {
 public:
  // Value of the "Mouse X" and "Mouse Y" axes per pixel of mouse movement.
  static constexpr float kMouseAxisSensitivity = 0.1f;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // z is always 0.
  static Vector3 mousePosition();

  // "Mouse X" / "Mouse Y": this frame's mouse movement in pixels × kMouseAxisSensitivity.
  // "Horizontal" / "Vertical": -1, 0 or 1 from A/D or the left/right arrows (S/W, down/up
  // arrows), unsmoothed. Any other name logs once and reads 0.
  static float GetAxis(const std::string& axisName);

  static int touchCount();
  // index in [0, touchCount()); out of range logs and gives a cancelled touch.
  static Touch GetTouch(int index);

  // Deflection in [-1, 1] on each axis, y up.
  static Vector2 gamepadLeftStick();
  static Vector2 gamepadRightStick();
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);

 private:
  static const InputState& State();
};

}  // namespace engine
