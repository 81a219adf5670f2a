/*
 * Puts the game's own scene into the fixture and steps it until its run starts.
 */
#include "gamesupport/RealGameplaySceneFixture.h"

#include "gameplay/GameController.h"
#include "platform/core/SceneManager.h"

namespace brine_test {

void RealGameplaySceneFixture::SetUp() {
  GameplaySceneFixture::SetUp();
  engine::SceneManager::RegisterScene(kGameplaySceneName,
                                      [this] { built = brine::GamePlaySceneBuilder::Build(); });
}

bool RealGameplaySceneFixture::StepUntilRunStarted(double maxSeconds) {
  const int frames = static_cast<int>(maxSeconds / engine().options().frameSeconds);
  for (int i = 0; i < frames; ++i) {
    // Read afresh on every pass, as a scene load during a step replaces built.
    const brine::GameController* run = built.controller;
    if (run != nullptr && run->state == brine::Constants::GameState::kGameStateStarted) return true;
    Step();
  }
  return false;
}

}  // namespace brine_test
