#pragma once
// An input source that plays a script: tests, bots and replays schedule what happens and the
// engine's frames play it. Frame numbers are relative to the moment of the call: 0 is the next
// frame the engine runs, 1 the one after, and so on; a script may be extended at any time.
// Drags move in equal steps, one per frame, so every frame in between sees a Moved touch or a
// mouse delta. Positions are screen pixels, origin bottom-left, y up.
#include <map>
#include <vector>

#include "platform/input/InputSource.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  void Poll(std::vector<InputEvent>& events) override;

  // Schedules any event; the others are shorthands.
  void At(int frame, const InputEvent& event);

  void PressKey(int frame, KeyCode key) { At(frame, InputEvent::KeyDown(key)); }
  void ReleaseKey(int frame, KeyCode key) { At(frame, InputEvent::KeyUp(key)); }
  // Down at frame, up at frame + heldFrames (at least one frame later).
  void TapKey(int frame, KeyCode key, int heldFrames = 1);

  void MoveMouse(int frame, Vector2 position) { At(frame, InputEvent::MouseMove(position)); }
  void PressMouse(int frame, int button = 0) { At(frame, InputEvent::MouseButtonDown(button)); }
  void ReleaseMouse(int frame, int button = 0) { At(frame, InputEvent::MouseButtonUp(button)); }
  // The pointer goes to from and the button down at frame, then moves to reach to after frames
  // further frames, and the button comes up in the frame after that.
  void DragMouse(int frame, Vector2 from, Vector2 to, int frames, int button = 0);

  void TouchDown(int frame, int fingerId, Vector2 position) {
    At(frame, InputEvent::TouchDown(fingerId, position));
  }
  void TouchMove(int frame, int fingerId, Vector2 position) {
    At(frame, InputEvent::TouchMove(fingerId, position));
  }
  void TouchUp(int frame, int fingerId, Vector2 position) {
    At(frame, InputEvent::TouchUp(fingerId, position));
  }
  void TouchCancel(int frame, int fingerId) { At(frame, InputEvent::TouchCancel(fingerId)); }
  // Finger down at from in frame, moving to reach to after frames further frames, lifted in
  // the frame after that.
  void DragTouch(int frame, int fingerId, Vector2 from, Vector2 to, int frames);

  void SetStick(int frame, Vector2 value, int stick = 0) {
    At(frame, InputEvent::GamepadStick(stick, value));
  }
  void PressButton(int frame, GamepadButton button) {
    At(frame, InputEvent::GamepadButtonDown(button));
  }
  void ReleaseButton(int frame, GamepadButton button) {
    At(frame, InputEvent::GamepadButtonUp(button));
  }

  // True while scheduled events remain to be played.
  bool hasPending() const { return !script_.empty(); }
  // Frames polled so far.
  int framesPlayed() const { return framesPlayed_; }

 private:
  std::map<int, std::vector<InputEvent>> script_;
  int framesPlayed_ = 0;
};

}  // namespace engine
