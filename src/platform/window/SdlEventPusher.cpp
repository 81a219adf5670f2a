/*
 * Builds SDL events by hand and queues them, so whoever polls SDL's queue meets them like events
 * of a device. Each public method starts from a zeroed SDL_Event, so a field it does not set reads
 * as 0, then fills the union member that matches the type and hands it to Push. Nothing is
 * remembered between calls: a press stays down until the caller pushes its release.
 */
#include "platform/window/SdlEventPusher.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/window/SdlKeyMap.h"

namespace engine {

namespace {

// SDL_PushEvent answers 1 when the event is queued, 0 when an event filter drops it and a negative
// number on an error, so only 1 counts as success. SDL copies the event, which lets callers pass a
// local.
bool Push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  if (SDL_PushEvent(&event) == 1) return true;
  Log::Write(std::string("SdlEventPusher: event refused (") + SDL_GetError() + ")");
  return false;
}

// Falls back to the window under the mouse when none has the keyboard; 0, which is no window's id,
// when neither exists.
Uint32 FocusedWindowId() {
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetMouseFocus();
  return window != nullptr ? SDL_GetWindowID(window) : 0;
}

// The numbers cannot be passed through: SDL counts the middle button as 2 and the right as 3.
// Anything but 1 and 2 becomes the left button.
Uint8 SdlMouseButton(int button) {
  switch (button) {
    case 1:
      return SDL_BUTTON_RIGHT;
    case 2:
      return SDL_BUTTON_MIDDLE;
    default:
      return SDL_BUTTON_LEFT;
  }
}

}  // namespace

bool SdlEventPusher::PushKey(KeyCode key, bool isDown, bool isRepeat) {
  SDL_Event event{};
  event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = FocusedWindowId();
  event.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = isRepeat ? 1 : 0;
  event.key.keysym.sym = SdlKeyMap::ToSdlKey(key);
  // Looked up from the key code through the current keyboard layout, so the two fields agree.
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  return Push(event);
}

bool SdlEventPusher::PushMouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = FocusedWindowId();
  event.motion.x = x;
  event.motion.y = y;
  return Push(event);
}

bool SdlEventPusher::PushMouseButton(int button, bool isDown, int x, int y, bool isFromTouch) {
  SDL_Event event{};
  event.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = FocusedWindowId();
  event.button.which = isFromTouch ? SDL_TOUCH_MOUSEID : 0;
  event.button.button = SdlMouseButton(button);
  event.button.state = isDown ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return Push(event);
}

bool SdlEventPusher::PushFinger(FingerAction action, std::int64_t fingerId, float x, float y) {
  SDL_Event event{};
  switch (action) {
    case FingerAction::kDown:
      event.type = SDL_FINGERDOWN;
      break;
    case FingerAction::kMove:
      event.type = SDL_FINGERMOTION;
      break;
    case FingerAction::kUp:
      event.type = SDL_FINGERUP;
      break;
  }
  event.tfinger.fingerId = fingerId;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = action == FingerAction::kUp ? 0.0f : 1.0f;
  return Push(event);
}

bool SdlEventPusher::PushControllerButton(GamepadButton button, bool isDown) {
  SDL_Event event{};
  event.type = isDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(SdlKeyMap::ToSdlControllerButton(button));
  event.cbutton.state = isDown ? SDL_PRESSED : SDL_RELEASED;
  return Push(event);
}

bool SdlEventPusher::PushWindowClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = FocusedWindowId();
  return Push(event);
}

bool SdlEventPusher::PushFocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  event.window.windowID = FocusedWindowId();
  return Push(event);
}

}  // namespace engine
