/*
 * Passes the engine's pause message on to PauseGame for a started run only, since PauseGame(true)
 * sets the paused state without looking at the current one.
 */
#include "gameplay/FocusPause.h"

#include "gameplay/GameController.h"
#include "platform/core/Application.h"

namespace brine {

FocusPause::FocusPause() {
  RegisterMethod(engine::Application::kPauseMessage, &FocusPause::OnApplicationPause);
}

void FocusPause::OnApplicationPause(bool paused) {
  GameController* run = GameController::SharedController();
  if (!paused || run == nullptr) return;
  if (run->state == Constants::GameState::kGameStateStarted) run->PauseGame(true);
}

}  // namespace brine
