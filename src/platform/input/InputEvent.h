#pragma once
// One raw input happening, as a source reports it. Window back ends translate their events
// (SDL key, mouse, finger and controller events) one to one into these; tests script them.
// Positions are screen pixels, origin bottom-left, y up; stick values are in [-1, 1] with y up.
#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

struct InputEvent {
  enum class Type {
    kKeyDown,
    kKeyUp,
    kMouseMove,
    kMouseButtonDown,
    kMouseButtonUp,
    kTouchDown,
    kTouchMove,
    kTouchUp,
    kTouchCancel,
    // value holds the stick deflection; index 0 is the left stick, 1 the right one.
    kGamepadStick,
    kGamepadButtonDown,
    kGamepadButtonUp,
    // The window lost focus: everything held is let go, touches are cancelled.
    kReleaseAll,
  };

  Type type = Type::kReleaseAll;
  KeyCode key = KeyCode::None;
  // Mouse button (0 left, 1 right, 2 middle), finger id, stick index or gamepad button.
  int index = 0;
  // Mouse or touch position, or stick deflection.
  Vector2 value;

  static InputEvent KeyDown(KeyCode key) { return {Type::kKeyDown, key, 0, {}}; }
  static InputEvent KeyUp(KeyCode key) { return {Type::kKeyUp, key, 0, {}}; }
  static InputEvent MouseMove(Vector2 position) {
    return {Type::kMouseMove, KeyCode::None, 0, position};
  }
  static InputEvent MouseButtonDown(int button) {
    return {Type::kMouseButtonDown, KeyCode::None, button, {}};
  }
  static InputEvent MouseButtonUp(int button) {
    return {Type::kMouseButtonUp, KeyCode::None, button, {}};
  }
  static InputEvent TouchDown(int fingerId, Vector2 position) {
    return {Type::kTouchDown, KeyCode::None, fingerId, position};
  }
  static InputEvent TouchMove(int fingerId, Vector2 position) {
    return {Type::kTouchMove, KeyCode::None, fingerId, position};
  }
  static InputEvent TouchUp(int fingerId, Vector2 position) {
    return {Type::kTouchUp, KeyCode::None, fingerId, position};
  }
  static InputEvent TouchCancel(int fingerId) {
    return {Type::kTouchCancel, KeyCode::None, fingerId, {}};
  }
  static InputEvent GamepadStick(int stick, Vector2 value) {
    return {Type::kGamepadStick, KeyCode::None, stick, value};
  }
  static InputEvent GamepadButtonDown(GamepadButton button) {
    return {Type::kGamepadButtonDown, KeyCode::None, static_cast<int>(button), {}};
  }
  static InputEvent GamepadButtonUp(GamepadButton button) {
    return {Type::kGamepadButtonUp, KeyCode::None, static_cast<int>(button), {}};
  }
  static InputEvent ReleaseAll() { return {Type::kReleaseAll, KeyCode::None, 0, {}}; }
};

}  // namespace engine
