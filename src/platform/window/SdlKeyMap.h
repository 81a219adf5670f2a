#pragma once
// The one table between SDL key symbols and the engine's KeyCode, read both ways: the input
// source translates events with it and the event pusher (tests, bots) makes events from it.
// Symbols are plain ints here so that SDL stays out of this header.
#include <cstdint>

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

namespace engine {

class SdlKeyMap {
 public:
  // KeyCode::None for keys the engine has no name for.
  static KeyCode FromSdlKey(std::int32_t sdlKeycode);
  // SDLK_UNKNOWN (0) for KeyCode::None.
  static std::int32_t ToSdlKey(KeyCode key);
  // False for controller buttons the engine does not use (guide, paddles).
  static bool FromSdlControllerButton(int sdlButton, GamepadButton* out);
  static int ToSdlControllerButton(GamepadButton button);
};

}  // namespace engine
