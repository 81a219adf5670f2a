/*
 * Translates key and controller button codes between SDL and the engine in both directions,
 * without keeping any state. Two constant tables hold the pairs that follow no arithmetic rule,
 * and a linear search reads them either way, so a pair is written down once. Letters and digits
 * bypass the key table and are shifted by their offset within a range. A code without a match
 * yields the none, unknown or invalid value of the target type, or false where the result goes
 * through a pointer.
 */
#include "platform/window/SdlKeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace engine {

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode key;
};

// Row order matters where a KeyCode occurs twice, because the first match wins. KeyCode::Return
// becomes SDLK_RETURN since that row stands above SDLK_KP_ENTER; with the two swapped, ToSdlKey
// would answer with the keypad key.
constexpr std::array kKeys{
    KeyPair{SDLK_ESCAPE, KeyCode::Escape},
    KeyPair{SDLK_RETURN, KeyCode::Return},
    KeyPair{SDLK_SPACE, KeyCode::Space},
    KeyPair{SDLK_TAB, KeyCode::Tab},
    KeyPair{SDLK_BACKSPACE, KeyCode::Backspace},
    KeyPair{SDLK_DELETE, KeyCode::Delete},
    KeyPair{SDLK_UP, KeyCode::UpArrow},
    KeyPair{SDLK_DOWN, KeyCode::DownArrow},
    KeyPair{SDLK_LEFT, KeyCode::LeftArrow},
    KeyPair{SDLK_RIGHT, KeyCode::RightArrow},
    KeyPair{SDLK_LSHIFT, KeyCode::LeftShift},
    KeyPair{SDLK_RSHIFT, KeyCode::RightShift},
    KeyPair{SDLK_LCTRL, KeyCode::LeftControl},
    KeyPair{SDLK_RCTRL, KeyCode::RightControl},
    KeyPair{SDLK_LALT, KeyCode::LeftAlt},
    KeyPair{SDLK_RALT, KeyCode::RightAlt},
    KeyPair{SDLK_F1, KeyCode::F1},
    KeyPair{SDLK_F2, KeyCode::F2},
    KeyPair{SDLK_F3, KeyCode::F3},
    KeyPair{SDLK_F4, KeyCode::F4},
    KeyPair{SDLK_F5, KeyCode::F5},
    KeyPair{SDLK_F6, KeyCode::F6},
    KeyPair{SDLK_F7, KeyCode::F7},
    KeyPair{SDLK_F8, KeyCode::F8},
    KeyPair{SDLK_F9, KeyCode::F9},
    KeyPair{SDLK_F10, KeyCode::F10},
    KeyPair{SDLK_F11, KeyCode::F11},
    KeyPair{SDLK_F12, KeyCode::F12},
    // The keypad's Enter confirms like Return does.
    KeyPair{SDLK_KP_ENTER, KeyCode::Return},
};

struct ButtonPair {
  SDL_GameControllerButton sdl;
  GamepadButton button;
};

// SDL names the face buttons by letter and the engine by position, so X pairs with West and Y with
// North.
constexpr std::array kButtons{
    ButtonPair{SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    ButtonPair{SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    ButtonPair{SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    ButtonPair{SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    ButtonPair{SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    ButtonPair{SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    ButtonPair{SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    ButtonPair{SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    ButtonPair{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    ButtonPair{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    ButtonPair{SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    ButtonPair{SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    ButtonPair{SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    ButtonPair{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

}  // namespace

KeyCode SdlKeyMap::FromSdlKey(std::int32_t sdlKeycode) {
  // Letters and digits are contiguous in both enumerations.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
    // SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2, which is KeyCode::C.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
  }
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.sdl == sdlKeycode) return pair.key;
  }
  return KeyCode::None;
}

std::int32_t SdlKeyMap::ToSdlKey(KeyCode key) {
  int index = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z)
    return SDLK_a + (index - static_cast<int>(KeyCode::A));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
    // The inverse of the digit shift in FromSdlKey: Alpha7 is 7 past Alpha0 and gives SDLK_0 + 7,
    // the symbol for 7.
    return SDLK_0 + (index - static_cast<int>(KeyCode::Alpha0));
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key) return pair.sdl;
  }
  return SDLK_UNKNOWN;
}

// Writes *out only on a match, so the caller must test the result before reading it.
bool SdlKeyMap::FromSdlControllerButton(int sdlButton, GamepadButton* out) {
  for (const ButtonPair& pair : kButtons) {
    if (pair.sdl == sdlButton) {
      *out = pair.button;
      return true;
    }
  }
  return false;
}

int SdlKeyMap::ToSdlControllerButton(GamepadButton button) {
  for (const ButtonPair& pair : kButtons) {
    if (pair.button == button) return pair.sdl;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace engine
