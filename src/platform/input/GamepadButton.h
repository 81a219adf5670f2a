#pragma once
// Gamepad buttons by position, as SDL's game-controller layout names them (South is A on an
// Xbox pad, Cross on a PlayStation pad).
#include <cstdint>

namespace engine {

enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
};

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::DPadRight) + 1;

}  // namespace engine
