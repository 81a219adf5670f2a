#pragma once
// The input of one frame: what is held, what went down or up during the frame, where the
// mouse and the fingers are and how far they moved since the previous frame. ApplyFrame takes the
// events of exactly one frame; every "this frame" answer refers to that call. A key pressed and
// released within one frame reads as down and up but not held. A touch that begins and ends
// within one frame is reported as Began in that frame and Ended in the next, so both phases are
// seen. Plain data: the InputSystem owns one per engine, tests may drive one directly.
#include <array>
#include <vector>

#include "platform/input/GamepadButton.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

class InputState {
 public:
  static constexpr int kMouseButtonCount = 5;
  static constexpr int kStickCount = 2;

  void ApplyFrame(const std::vector<InputEvent>& events);

  bool GetKey(KeyCode key) const { return Key(key).isHeld; }
  bool GetKeyDown(KeyCode key) const { return Key(key).wentDown; }
  bool GetKeyUp(KeyCode key) const { return Key(key).wentUp; }
  bool anyKey() const;
  bool anyKeyDown() const;

  // Buttons outside [0, kMouseButtonCount) are never held.
  bool GetMouseButton(int button) const { return MouseButton(button).isHeld; }
  bool GetMouseButtonDown(int button) const { return MouseButton(button).wentDown; }
  bool GetMouseButtonUp(int button) const { return MouseButton(button).wentUp; }
  Vector2 mousePosition() const { return mousePosition_; }
  // Pixels the mouse moved during this frame.
  Vector2 mouseDelta() const { return mouseDelta_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order their fingers came down. An index out of range logs and gives a
  // cancelled touch at the origin.
  Touch GetTouch(int index) const;

  // Deflection in [-1, 1] on each axis, y up; 0 is the left stick, 1 the right one.
  Vector2 gamepadStick(int stick) const;
  bool GetGamepadButton(GamepadButton button) const { return Pad(button).isHeld; }
  bool GetGamepadButtonDown(GamepadButton button) const { return Pad(button).wentDown; }
  bool GetGamepadButtonUp(GamepadButton button) const { return Pad(button).wentUp; }

 private:
  struct ButtonState {
    bool isHeld = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  struct TouchRecord {
    Touch touch;
    Vector2 previousPosition;
    // Lifted or cancelled in the frame it began: reported as ended one frame later.
    bool isEndDeferred = false;
    TouchPhase deferredPhase = TouchPhase::Ended;
  };

  // What a key, button or index that does not exist reads as.
  static const ButtonState& NeverPressed();
  static void Press(ButtonState& state);
  static void Release(ButtonState& state);
  const ButtonState& Key(KeyCode key) const;
  const ButtonState& MouseButton(int button) const;
  const ButtonState& Pad(GamepadButton button) const;

  void StartFrame();
  void Apply(const InputEvent& event);
  void ApplyTouch(const InputEvent& event);
  void EndTouch(int fingerId, Vector2 position, TouchPhase phase, bool hasPosition);
  void ReleaseEverything();
  void FinishTouches();
  TouchRecord* FindTouch(int fingerId);

  std::array<ButtonState, kKeyCodeCount> keys_{};
  std::array<ButtonState, kMouseButtonCount> mouseButtons_{};
  std::array<ButtonState, kGamepadButtonCount> padButtons_{};
  std::array<Vector2, kStickCount> sticks_{};
  Vector2 mousePosition_;
  Vector2 mouseAtFrameStart_;
  Vector2 mouseDelta_;
  bool hasMousePosition_ = false;
  std::vector<TouchRecord> touches_;
};

}  // namespace engine
