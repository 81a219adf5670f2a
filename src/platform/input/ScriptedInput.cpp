/*
 * Keeps scheduled events in a map under absolute frame numbers. The shorthands all end in At,
 * which turns a frame relative to now into such a number, and Poll hands over the entry of the
 * current one.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
  auto due = script_.find(framesPlayed_);
  if (due != script_.end()) {
    events.insert(events.end(), due->second.begin(), due->second.end());
    // Played entries are removed so that hasPending turns false at the end of the script.
    script_.erase(due);
  }
  // Idle frames count too, since At adds this: after 10 polls, At(2, event) lands under 12.
  ++framesPlayed_;
}

void ScriptedInput::At(int frame, const InputEvent& event) {
  if (frame < 0) {
    // The past cannot be played; dropping the event silently would hide a broken script.
    Log::Write("ScriptedInput: event scheduled " + std::to_string(frame) +
               " frames ago dropped; frames count from 0 (the next frame)");
    return;
  }
  script_[framesPlayed_ + frame].push_back(event);
}

void ScriptedInput::TapKey(int frame, KeyCode key, int heldFrames) {
  PressKey(frame, key);
  ReleaseKey(frame + std::max(1, heldFrames), key);
}

void ScriptedInput::DragMouse(int frame, Vector2 from, Vector2 to, int frames, int button) {
  frames = std::max(1, frames);
  MoveMouse(frame, from);
  PressMouse(frame, button);
  for (int step = 1; step <= frames; ++step) {
    // From x 0 to 100 in 4 frames gives 25, 50, 75 and 100.
    MoveMouse(frame + step, Vector2::LerpUnclamped(from, to, static_cast<float>(step) / frames));
  }
  ReleaseMouse(frame + frames + 1, button);
}

void ScriptedInput::DragTouch(int frame, int fingerId, Vector2 from, Vector2 to, int frames) {
  frames = std::max(1, frames);
  TouchDown(frame, fingerId, from);
  for (int step = 1; step <= frames; ++step) {
    const Vector2 at = Vector2::LerpUnclamped(from, to, static_cast<float>(step) / frames);
    TouchMove(frame + step, fingerId, at);
  }
  TouchUp(frame + frames + 1, fingerId, to);
}

}  // namespace engine
