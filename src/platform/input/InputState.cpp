/*
 * Turns one frame's list of raw events into held states, one-frame edges, mouse movement and touch
 * phases. ApplyFrame drives it all: clear last frame's edges, apply the events in order, then
 * settle the touches. It has to run every frame, even with no events, or edges and finished
 * touches would linger. Queries with an index outside the known range read as idle.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {

bool IsFinished(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void InputState::ApplyFrame(const std::vector<InputEvent>& events) {
  StartFrame();
  // Movement is the net shift over the frame, not the path: from x = 100 to 130 and back to 120
  // gives 20.
  mouseAtFrameStart_ = mousePosition_;
  for (const InputEvent& event : events) Apply(event);
  mouseDelta_ = mousePosition_ - mouseAtFrameStart_;
  FinishTouches();
}

bool InputState::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.isHeld; });
}

bool InputState::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.wentDown; });
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Write("Input: GetTouch(" + std::to_string(index) + ") out of range, " +
               std::to_string(touchCount()) + " touches this frame");
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)].touch;
}

Vector2 InputState::gamepadStick(int stick) const {
  if (stick < 0 || stick >= kStickCount) return Vector2::zero;
  return sticks_[static_cast<size_t>(stick)];
}

// Stands in for buttons that do not exist, so lookups can return a reference for any number.
const InputState::ButtonState& InputState::NeverPressed() {
  static const ButtonState kNever;
  return kNever;
}

void InputState::Press(ButtonState& state) {
  // Repeats of a held key (key auto-repeat) are not new presses.
  if (state.isHeld) return;
  // The up edge is left alone, so a press and release within one frame sets both edges and ends
  // with isHeld false: a quick tap is still seen.
  state.isHeld = true;
  state.wentDown = true;
}

void InputState::Release(ButtonState& state) {
  // A release without a press gives no up edge, for instance when the key comes up after
  // kReleaseAll already let it go.
  if (!state.isHeld) return;
  state.isHeld = false;
  state.wentUp = true;
}

const InputState::ButtonState& InputState::Key(KeyCode key) const {
  // A number cast into a KeyCode may name no key at all.
  const auto index = static_cast<size_t>(key);
  return index < keys_.size() ? keys_[index] : NeverPressed();
}

const InputState::ButtonState& InputState::MouseButton(int button) const {
  if (button < 0 || button >= kMouseButtonCount) return NeverPressed();
  return mouseButtons_[static_cast<size_t>(button)];
}

const InputState::ButtonState& InputState::Pad(GamepadButton button) const {
  const auto index = static_cast<size_t>(button);
  return index < padButtons_.size() ? padButtons_[index] : NeverPressed();
}

void InputState::StartFrame() {
  auto clearEdges = [](auto& buttons) {
    for (ButtonState& b : buttons) b.wentDown = b.wentUp = false;
  };
  clearEdges(keys_);
  clearEdges(mouseButtons_);
  clearEdges(padButtons_);
  // Finished touches go only now, which leaves an Ended or Canceled touch visible for one whole
  // frame.
  std::erase_if(touches_, [](const TouchRecord& r) { return IsFinished(r.touch.phase); });
  for (TouchRecord& record : touches_) {
    record.previousPosition = record.touch.position;
    // Stationary is the starting assumption for each surviving touch, including one that began
    // last frame; events and FinishTouches may change it.
    record.touch.phase = TouchPhase::Stationary;
  }
}

void InputState::Apply(const InputEvent& event) {
  using Type = InputEvent::Type;
  // A negative index becomes a huge number here, so each case checks event.index before using
  // this.
  const auto index = static_cast<size_t>(event.index);
  switch (event.type) {
    case Type::kKeyDown:
    case Type::kKeyUp:
      if (event.key == KeyCode::None || static_cast<size_t>(event.key) >= keys_.size()) break;
      if (event.type == Type::kKeyDown) {
        Press(keys_[static_cast<size_t>(event.key)]);
      } else {
        Release(keys_[static_cast<size_t>(event.key)]);
      }
      break;
    case Type::kMouseMove:
      // Until the pointer is first seen its position is unknown, not the origin: the jump
      // there is no movement.
      if (!hasMousePosition_) mouseAtFrameStart_ = event.value;
      hasMousePosition_ = true;
      mousePosition_ = event.value;
      break;
    case Type::kMouseButtonDown:
    case Type::kMouseButtonUp:
      if (event.index < 0 || event.index >= kMouseButtonCount) break;
      if (event.type == Type::kMouseButtonDown) {
        Press(mouseButtons_[index]);
      } else {
        Release(mouseButtons_[index]);
      }
      break;
    case Type::kGamepadStick:
      if (event.index < 0 || event.index >= kStickCount) break;
      sticks_[index] = {Mathf::Clamp(event.value.x, -1.0f, 1.0f),
                        Mathf::Clamp(event.value.y, -1.0f, 1.0f)};
      break;
    case Type::kGamepadButtonDown:
    case Type::kGamepadButtonUp:
      if (event.index < 0 || event.index >= kGamepadButtonCount) break;
      if (event.type == Type::kGamepadButtonDown) {
        Press(padButtons_[index]);
      } else {
        Release(padButtons_[index]);
      }
      break;
    case Type::kReleaseAll:
      // Runs in event order, so a key pressed later in the same frame is held again.
      ReleaseEverything();
      break;
    default:
      // The remaining event types are all touch events.
      ApplyTouch(event);
      break;
  }
}

void InputState::ApplyTouch(const InputEvent& event) {
  using Type = InputEvent::Type;
  TouchRecord* record = FindTouch(event.index);
  switch (event.type) {
    case Type::kTouchDown:
      // A second down for a finger already on the screen is a move: sources may repeat it.
      if (record != nullptr) {
        record->touch.position = event.value;
        break;
      }
      // The start position also serves as the previous one, so the touch begins without movement.
      touches_.push_back({{event.index, TouchPhase::Began, event.value, {}}, event.value});
      break;
    case Type::kTouchMove:
      if (record != nullptr) record->touch.position = event.value;
      break;
    case Type::kTouchUp:
      EndTouch(event.index, event.value, TouchPhase::Ended, true);
      break;
    case Type::kTouchCancel:
      EndTouch(event.index, {}, TouchPhase::Canceled, false);
      break;
    default:
      break;
  }
}

// Ends a touch, but never in the frame it began: the end is put off so that callers see Began
// first. A tap that goes down and up in frame 1 reads Began in frame 1 and Ended in frame 2, and
// is gone in frame 3. A cancel brings no position, so the last known one stays.
void InputState::EndTouch(int fingerId, Vector2 position, TouchPhase phase, bool hasPosition) {
  TouchRecord* record = FindTouch(fingerId);
  if (record == nullptr) return;
  if (hasPosition) record->touch.position = position;
  if (record->touch.phase == TouchPhase::Began) {
    record->isEndDeferred = true;
    record->deferredPhase = phase;
  } else {
    record->touch.phase = phase;
  }
}

void InputState::ReleaseEverything() {
  // Only what was held gets an up edge, since Release skips the rest.
  for (ButtonState& key : keys_) Release(key);
  for (ButtonState& button : mouseButtons_) Release(button);
  for (ButtonState& button : padButtons_) Release(button);
  sticks_.fill(Vector2::zero);
  for (TouchRecord& record : touches_) {
    // EndTouch changes the phase but removes nothing from touches_, so this loop may go on.
    EndTouch(record.touch.fingerId, {}, TouchPhase::Canceled, false);
  }
}

// Settles phases once all events are in, so several moves in a frame make one delta. A touch that
// began this frame reports no movement even if it also moved.
void InputState::FinishTouches() {
  for (TouchRecord& record : touches_) {
    Touch& touch = record.touch;
    if (touch.phase == TouchPhase::Began) {
      touch.deltaPosition = Vector2::zero;
      continue;
    }
    // StartFrame has turned last frame's Began into Stationary by now, so the postponed end can
    // take effect.
    if (touch.phase == TouchPhase::Stationary && record.isEndDeferred) {
      touch.phase = record.deferredPhase;
      record.isEndDeferred = false;
    }
    touch.deltaPosition = touch.position - record.previousPosition;
    const bool hasMoved = touch.position.x != record.previousPosition.x ||
                          touch.position.y != record.previousPosition.y;
    // Only a Stationary touch becomes Moved; one that ended keeps its phase and still carries its
    // last movement in deltaPosition.
    if (touch.phase == TouchPhase::Stationary && hasMoved) touch.phase = TouchPhase::Moved;
  }
}

InputState::TouchRecord* InputState::FindTouch(int fingerId) {
  for (TouchRecord& record : touches_) {
    // Finished touches are passed over, so a finger that lifts and lands again within a frame gets
    // a new record while the old one still shows its end.
    if (record.touch.fingerId == fingerId && !IsFinished(record.touch.phase)) return &record;
  }
  return nullptr;
}

}  // namespace engine
