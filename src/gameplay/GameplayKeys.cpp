#include "gameplay/GameplayKeys.h"

#include <array>

#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace brine {

namespace {

using engine::GamepadButton;
using engine::KeyCode;

struct Binding {
  KeyCode key;
  GamepadButton button;
  void (GameplayClickHandler::*action)();
};

constexpr std::array kBindings{
    Binding{KeyCode::Space, GamepadButton::South, &GameplayClickHandler::AttackClicked},
    Binding{KeyCode::H, GamepadButton::West, &GameplayClickHandler::CallClicked},
    Binding{KeyCode::C, GamepadButton::North, &GameplayClickHandler::CameraClicked},
};

bool Pressed(KeyCode key, GamepadButton button) {
  return engine::Input::GetKeyDown(key) || engine::Input::GetGamepadButtonDown(button);
}

}  // namespace

void GameplayKeys::Start() {
  handler_ = gameObject()->GetComponent<GameplayClickHandler>();
  if (!handler_)
    engine::Log::Write("GameplayKeys - no GameplayClickHandler beside it; keys do nothing");
}

void GameplayKeys::Update() {
  GameplayClickHandler* handler = handler_.get();
  if (handler == nullptr) return;
  for (const Binding& binding : kBindings) {
    if (Pressed(binding.key, binding.button)) (handler->*binding.action)();
  }
  if (Pressed(KeyCode::P, GamepadButton::Start)) TogglePause();
  if (engine::Input::GetGamepadButtonDown(GamepadButton::Back)) handler->HomeClicked();
}

// One key both pauses and resumes; on the game-over panel it does nothing, as the pause button
// is gone there and resuming an ended run is not a thing a key should do.
void GameplayKeys::TogglePause() {
  const GameController* run = GameController::SharedController();
  if (run != nullptr && run->state == Constants::GameState::kGameStatePaused) {
    handler_->ResumeClicked();
  } else {
    handler_->PauseClicked();
  }
}

}  // namespace brine
