/*
 * Drains SDL's queue and appends what each event means to the caller's list, in queue order. Poll
 * hands every event to State::Translate, which passes window, finger and stick events on to
 * helpers. State keeps what must outlast one event: open controllers, finger ids, stick
 * deflections and whether Alt is down. Quitting, pausing, resizing and fullscreen bypass the list
 * and act on Application or Window at once, while the queue is still being drained.
 */
#include "platform/window/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/window/SdlKeyMap.h"
#include "platform/window/Window.h"

namespace engine {

namespace {

// The largest Sint16. The range is lopsided, so -32768 divides to slightly below -1 and StickValue
// has to clamp it.
constexpr float kStickRange = 32767.0f;

// The result -1 marks a button the engine has no number for; Translate drops such events.
int EngineMouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

float StickValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / kStickRange, -1.0f, 1.0f);
}

}  // namespace

// Defined here so that the header needs no SDL types.
struct SdlInputSource::State {
  explicit State(Window& window) : window(window) {}

  Window& window;
  // True only once the constructor has started SDL's controller subsystem, so the destructor shuts
  // down only what was started.
  bool hasControllers = false;
  // Keyed by instance id, because that is what a removal event carries; the device index of an
  // added event can change as devices come and go.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  // SDL finger id -> the small id the engine reports.
  std::map<SDL_FingerID, int> fingers;
  // Stick deflections as last reported, y up; SDL sends one axis per event.
  Vector2 sticks[2];
  // Followed from the key events themselves, so events made up by tests and bots count too.
  bool isAltHeld = false;

  Vector2 WindowPoint(int x, int y) const;
  Vector2 FingerPoint(float normalizedX, float normalizedY) const;
  int FingerIdFor(SDL_FingerID finger);
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
  void TranslateFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out);
  void TranslateAxis(const SDL_ControllerAxisEvent& event, std::vector<InputEvent>& out);
  void HandleWindowKeys(const SDL_KeyboardEvent& event);
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID instance, std::vector<InputEvent>& out);
};

// Scales points to pixels, then flips y so that the top row is height - 1. With a height of 1200
// and 2 pixels per point, y = 10 becomes 1199 - 20 = 1179.
Vector2 SdlInputSource::State::WindowPoint(int x, int y) const {
  float pixelX = static_cast<float>(x) * window.pixelsPerPointX();
  float pixelY = static_cast<float>(y) * window.pixelsPerPointY();
  return {pixelX, static_cast<float>(window.height() - 1) - pixelY};
}

// The input is a fraction of the window, so no point scale is applied. With a height of 800, a
// normalised y of 0.25 becomes 0.75 * 800 = 600.
Vector2 SdlInputSource::State::FingerPoint(float normalizedX, float normalizedY) const {
  return {normalizedX * static_cast<float>(window.width()),
          (1.0f - normalizedY) * static_cast<float>(window.height())};
}

// Counts up from 0 until no finger on the map holds the id: with 0 and 2 taken, a new finger gets
// 1. A finger already on the map keeps its id, so a repeated down does not use up a second one.
int SdlInputSource::State::FingerIdFor(SDL_FingerID finger) {
  auto it = fingers.find(finger);
  if (it != fingers.end()) return it->second;
  int id = 0;
  while (
      std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) {
    ++id;
  }
  fingers[finger] = id;
  return id;
}

// Only a down event may assign an id; moves and lifts look theirs up and are dropped when the
// finger is unknown.
void SdlInputSource::State::TranslateFinger(const SDL_TouchFingerEvent& event,
                                            std::vector<InputEvent>& out) {
  Vector2 point = FingerPoint(event.x, event.y);
  if (event.type == SDL_FINGERDOWN) {
    out.push_back(InputEvent::TouchDown(FingerIdFor(event.fingerId), point));
    return;
  }
  auto it = fingers.find(event.fingerId);
  // A finger that came down before the window existed: nothing to move or lift.
  if (it == fingers.end()) return;
  if (event.type == SDL_FINGERMOTION) {
    out.push_back(InputEvent::TouchMove(it->second, point));
  } else {
    out.push_back(InputEvent::TouchUp(it->second, point));
    // Erased only after the event has read the id through the iterator; from here the id is free
    // for the next finger.
    fingers.erase(it);
  }
}

// Stores the changed axis and reports the whole stick, so the other axis keeps its last value.
// With x already at 0.5, a raw y of -32768 clamps to -1, is negated to 1 and sends (0.5, 1). SDL's
// y grows downwards, hence the negation.
void SdlInputSource::State::TranslateAxis(const SDL_ControllerAxisEvent& event,
                                          std::vector<InputEvent>& out) {
  int stick = 0;
  switch (event.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      sticks[0].x = StickValue(event.value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      sticks[0].y = -StickValue(event.value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      stick = 1;
      sticks[1].x = StickValue(event.value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      stick = 1;
      sticks[1].y = -StickValue(event.value);
      break;
    // The remaining axes, the triggers among them, produce no event.
    default:
      return;
  }
  out.push_back(InputEvent::GamepadStick(stick, sticks[stick]));
}

void SdlInputSource::State::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Write(std::string("Input: a game controller could not be opened (") + SDL_GetError() +
               ")");
    return;
  }
  SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Opening a device that is already open returns the same handle with its reference count raised,
  // so this close only gives back the extra reference.
  if (controllers.count(instance) != 0) {
    SDL_GameControllerClose(controller);
    return;
  }
  controllers[instance] = controller;
}

// Held buttons are not recorded here, so each button gets an up event, pressed or not, and both
// sticks return to zero. An instance that was never opened releases nothing.
void SdlInputSource::State::CloseController(SDL_JoystickID instance, std::vector<InputEvent>& out) {
  auto it = controllers.find(instance);
  if (it == controllers.end()) return;
  SDL_GameControllerClose(it->second);
  controllers.erase(it);
  for (int stick = 0; stick < 2; ++stick) {
    sticks[stick] = {};
    out.push_back(InputEvent::GamepadStick(stick, {}));
  }
  for (int button = 0; button < kGamepadButtonCount; ++button) {
    out.push_back(InputEvent::GamepadButtonUp(static_cast<GamepadButton>(button)));
  }
}

// The event's window id is not compared with the window, so pushed events that carry id 0 act too.
void SdlInputSource::State::TranslateWindowEvent(const SDL_WindowEvent& event,
                                                 std::vector<InputEvent>& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Application::Quit();
      break;
    // One resize by the user can bring both events; the size is then simply read twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      window.RefreshSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The releases of whatever is held now may go to another window, so they are made up here.
      // Clearing the fingers also means that one still on the glass is ignored until it comes down
      // again.
      out.push_back(InputEvent::ReleaseAll());
      fingers.clear();
      isAltHeld = false;
      Application::SetPaused(true);
      break;
    // Of the window events this alone lifts the pause, whichever of the others set it.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Application::SetPaused(false);
      break;
    // A minimised or hidden window may keep its focus on some desktops; nobody sees it anyway.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      Application::SetPaused(true);
      break;
    default:
      break;
  }
}

// F11 and Alt+Enter switch fullscreen on and off, as desktop games do; the keys still reach the
// game, which binds neither.
void SdlInputSource::State::HandleWindowKeys(const SDL_KeyboardEvent& event) {
  const SDL_Keycode sym = event.keysym.sym;
  // Must stay ahead of the return below, which skips key-ups: otherwise Alt would count as held
  // after its release and a plain Enter would switch fullscreen.
  if (sym == SDLK_LALT || sym == SDLK_RALT) isAltHeld = event.type == SDL_KEYDOWN;
  // Without the repeat check, holding F11 would flip fullscreen back and forth.
  if (event.type != SDL_KEYDOWN || event.repeat != 0) return;
  const bool isEnter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (sym == SDLK_F11 || (isEnter && isAltHeld)) window.SetFullscreen(!window.isFullscreen());
}

void SdlInputSource::State::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    // Phones send the app away and back without a focus change of a window.
    case SDL_APP_WILLENTERBACKGROUND:
      Application::SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Application::SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Runs before the filter below, so the window keys work even when SdlKeyMap has no name for
      // them.
      HandleWindowKeys(event.key);
      KeyCode key = SdlKeyMap::FromSdlKey(event.key.keysym.sym);
      if (key == KeyCode::None || event.key.repeat != 0) break;
      out.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back(InputEvent::MouseMove(WindowPoint(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = EngineMouseButton(event.button.button);
      // Tested before the move is added, so a dropped button event does not shift the pointer
      // either.
      if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
      // The press happens where the button event says, even when no motion came before it.
      out.push_back(InputEvent::MouseMove(WindowPoint(event.button.x, event.button.y)));
      out.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseButtonDown(button)
                                                      : InputEvent::MouseButtonUp(button));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(event.tfinger, out);
      break;
    // SDL uses the same field for two things: a device index when a controller is added, an
    // instance id when it is removed.
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which, out);
      break;
    case SDL_CONTROLLERAXISMOTION:
      TranslateAxis(event.caxis, out);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Left unset until FromSdlControllerButton succeeds, so it must not be read before that
      // check.
      GamepadButton button;
      if (!SdlKeyMap::FromSdlControllerButton(event.cbutton.button, &button)) break;
      out.push_back(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::GamepadButtonDown(button)
                                                           : InputEvent::GamepadButtonUp(button));
      break;
    }
    default:
      break;
  }
}

// A failure here costs only the controllers; keyboard, mouse and touch go on working. On success
// SDL queues an added event for controllers already plugged in, so Poll opens those like later
// ones.
SdlInputSource::SdlInputSource(Window& window) : state_(std::make_unique<State>(window)) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Write(std::string("Input: no game controller support (") + SDL_GetError() + ")");
    return;
  }
  state_->hasControllers = true;
}

// The handles belong to the subsystem, so they are closed before it is shut down.
SdlInputSource::~SdlInputSource() {
  for (auto& [instance, controller] : state_->controllers) SDL_GameControllerClose(controller);
  if (state_->hasControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Appends without clearing the list, and returns once the queue is empty; events Translate has no
// case for are taken off the queue and lost.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) state_->Translate(event, events);
}

int SdlInputSource::openControllerCount() const {
  return static_cast<int>(state_->controllers.size());
}

}  // namespace engine
