/*
 * Turns button presses on the gameplay screen into calls on the run controller. The constructor
 * registers each handler under a name, and GameplayKeys calls some of the same handlers directly,
 * so a key press meets the same state checks as a button. Attack, pause and resume check the run's
 * state here, while the other controller calls are passed on in any state. The camera switch
 * bypasses the controller and works on the main camera.
 */
#include "gameplay/GameplayClickHandler.h"

#include "camera/BrineCamera.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/rendering/Camera.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using GameState = Constants::GameState;

// Looked up on each press and not cached, because the controller's registration ends when it is
// destroyed with its scene. Callers must still test for null; the log line is written here so they
// need not.
GameController* Run() {
  GameController* run = GameController::SharedController();
  if (run == nullptr) engine::Log::Write("GameplayClickHandler - no run controller in the scene");
  return run;
}

}  // namespace

GameplayClickHandler::GameplayClickHandler() {
  RegisterMethod(kAttackClicked, &GameplayClickHandler::AttackClicked);
  RegisterMethod(kPauseClicked, &GameplayClickHandler::PauseClicked);
  RegisterMethod(kResumeClicked, &GameplayClickHandler::ResumeClicked);
  RegisterMethod(kHomeClicked, &GameplayClickHandler::HomeClicked);
  RegisterMethod(kRestartClicked, &GameplayClickHandler::RestartClicked);
  RegisterMethod(kAdventuresPlayClicked, &GameplayClickHandler::AdventuresPlayClicked);
  RegisterMethod(kUpgradesClicked, &GameplayClickHandler::UpgradesClicked);
  RegisterMethod(kCameraClicked, &GameplayClickHandler::CameraClicked);
  RegisterMethod(kCallClicked, &GameplayClickHandler::CallClicked);
  RegisterMethod(kShowMoreGames, &GameplayClickHandler::ShowMoreGames);
}

void GameplayClickHandler::AttackClicked() {
  GameController* run = Run();
  if (run == nullptr || run->state != GameState::kGameStateStarted) return;
  // The player reference can be gone while the scene unloads, even with the run still started.
  if (run->player) run->player->Attack();
}

void GameplayClickHandler::PauseClicked() {
  GameController* run = Run();
  if (run == nullptr || run->state != GameState::kGameStateStarted) return;
  run->PauseGame(true);
}

void GameplayClickHandler::ResumeClicked() {
  GameController* run = Run();
  if (run == nullptr) return;
  // An ended run passes too, but only through a direct call: GameplayKeys' toggle resumes only
  // when paused, so in kGameStateEnded it calls PauseClicked, which refuses.
  if (run->state != GameState::kGameStatePaused && run->state != GameState::kGameStateEnded) {
    return;
  }
  run->PauseGame(false);
}

void GameplayClickHandler::HomeClicked() {
  if (GameController* run = Run()) run->HomePressed();
}

void GameplayClickHandler::RestartClicked() {
  // Reloads whichever scene is active, so no scene name is fixed here.
  if (GameController* run = Run()) run->LoadLevel(engine::SceneManager::GetActiveSceneName());
}

void GameplayClickHandler::AdventuresPlayClicked() {
  if (GameController* run = Run()) run->AdventuresPlayClicked();
}

void GameplayClickHandler::UpgradesClicked() {
  if (GameController* run = Run()) run->UpgradesPressed();
}

void GameplayClickHandler::CameraClicked() {
  engine::Camera* camera = engine::Camera::main();
  BrineCamera* gameplayCamera = camera != nullptr ? camera->GetComponent<BrineCamera>() : nullptr;
  if (gameplayCamera == nullptr) {
    engine::Log::Write("GameplayClickHandler - no gameplay camera on the main camera");
    return;
  }
  gameplayCamera->SwitchCamera();
}

void GameplayClickHandler::CallClicked() {
  if (GameController* run = Run()) run->AskForHelp();
}

// The page of other games is not offered during a run.
void GameplayClickHandler::ShowMoreGames() {}

}  // namespace brine
