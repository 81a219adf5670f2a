#pragma once
// The one table between the browser's KeyboardEvent.code names ("KeyA", "Digit1", "ArrowUp",
// "ShiftLeft") and the engine's KeyCode. Codes name the physical key, so WASD stays WASD on any
// keyboard layout, as on the desktop.
#include <string_view>

#include "platform/input/KeyCode.h"

namespace engine {

class WebKeyMap {
 public:
  // KeyCode::None for keys the engine has no name for.
  static KeyCode FromCode(std::string_view code);
};

}  // namespace engine
