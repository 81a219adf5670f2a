#pragma once
// What the on-screen joystick sends with each of its notifications.
#include <string>

#include "platform/math/Vector2.h"

namespace engine {

struct MovingJoystick {
  std::string joystickName;
  // Deflection, inside the unit circle; y is forward (up on the screen).
  Vector2 joystickAxis;
  // joystickAxis scaled per component by the joystick's speed.
  Vector2 joystickValue;
};

}  // namespace engine
