#pragma once
// Puts made-up events on SDL's queue exactly as a device would, so tests and bots can drive the
// real window input path (SdlInputSource) without SDL in their code. Mouse coordinates are SDL
// window points with the origin at the top-left corner; finger positions are SDL's normalised
// [0, 1] coordinates, also from the top-left. Every call returns false, with a log line, when SDL
// refuses the event (no video subsystem running).
#include <cstdint>

#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

namespace engine {

class SdlEventPusher {
 public:
  enum class FingerAction { kDown, kMove, kUp };

  static bool PushKey(KeyCode key, bool isDown, bool isRepeat = false);
  static bool PushMouseMotion(int x, int y);
  // button: 0 left, 1 right, 2 middle. A touch-made event carries SDL's touch mouse id.
  static bool PushMouseButton(int button, bool isDown, int x, int y, bool isFromTouch = false);
  static bool PushFinger(FingerAction action, std::int64_t fingerId, float x, float y);
  static bool PushControllerButton(GamepadButton button, bool isDown);
  static bool PushWindowClose();
  static bool PushFocusLost();
};

}  // namespace engine
