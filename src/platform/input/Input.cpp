/*
 * Answers each input query by forwarding it to the state sampled by the current engine's input
 * system. The state is looked up afresh on every call, so nothing here outlives an engine. Only
 * the named axes are worked out here, from key states and mouse movement.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace engine {

namespace {

// Opposite directions cancel: A with the right arrow gives 0, while A with the left arrow is still
// -1, because the two keys of one side count once.
float KeyAxis(const InputState& state, KeyCode negative, KeyCode positive, KeyCode negativeAlt,
              KeyCode positiveAlt) {
  const bool isNegative = state.GetKey(negative) || state.GetKey(negativeAlt);
  const bool isPositive = state.GetKey(positive) || state.GetKey(positiveAlt);
  return (isPositive ? 1.0f : 0.0f) - (isNegative ? 1.0f : 0.0f);
}

}  // namespace

const InputState& Input::State() {
  // Static because a reference to it is returned; with no engine it serves as a state in which
  // nothing ever happened.
  static const InputState kIdle;
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->GetSystem<InputSystem>().state() : kIdle;
}

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::anyKey() { return State().anyKey(); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }

bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
Vector3 Input::mousePosition() { return Vector3(State().mousePosition()); }

float Input::GetAxis(const std::string& axisName) {
  const InputState& state = State();
  // Names must match exactly, including case and the space. A mouse movement of 30 pixels right
  // reads as 30 * 0.1 = 3, so mouse axes are not limited to [-1, 1].
  if (axisName == "Mouse X") return state.mouseDelta().x * kMouseAxisSensitivity;
  if (axisName == "Mouse Y") return state.mouseDelta().y * kMouseAxisSensitivity;
  if (axisName == "Horizontal") {
    return KeyAxis(state, KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow);
  }
  if (axisName == "Vertical") {
    return KeyAxis(state, KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow);
  }
  Engine* engine = Engine::TryCurrent();
  // Once per name: the caller usually asks every frame.
  if (engine == nullptr || engine->GetSystem<InputSystem>().NoteUnknownAxis(axisName)) {
    Log::Write("Input: unknown axis \"" + axisName +
               "\" reads 0; known axes are \"Mouse X\", \"Mouse Y\", \"Horizontal\", \"Vertical\"");
  }
  return 0.0f;
}

int Input::touchCount() { return State().touchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }

Vector2 Input::gamepadLeftStick() { return State().gamepadStick(0); }
Vector2 Input::gamepadRightStick() { return State().gamepadStick(1); }
bool Input::GetGamepadButton(GamepadButton button) { return State().GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) {
  return State().GetGamepadButtonDown(button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) { return State().GetGamepadButtonUp(button); }

}  // namespace engine
