#include "gameplay/FocusPause.h"

#include "gameplay/GameController.h"

namespace brine {

FocusPause::FocusPause() { RegisterMethod("OnApplicationPause", &FocusPause::OnApplicationPause); }

void FocusPause::OnApplicationPause(bool paused) {
  GameController* run = GameController::SharedController();
  if (!paused || run == nullptr) return;
  if (run->state == Constants::GameState::kGameStateStarted) run->PauseGame(true);
}

}  // namespace brine
