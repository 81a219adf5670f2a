/*
 * Sets up storage, random state, scenes and progress in that order, then returns the gameplay
 * load's result.
 */
#include "support/WildRun.h"

#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "gamedata/RunSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "scenes/GameScenes.h"
#include "support/BenchSaveFolder.h"

namespace brine_bench {

bool LoadWildRun(engine::Engine& engine, const BenchSaveFolder& save, int32_t staminaSeconds) {
  save.OpenInEngine();
  // Reseeded on each call, so repeated loads in one process start from the same state.
  engine::Random::InitState(1);
  brine::RegisterScenes();
  brine::Controller::Init();
  if (staminaSeconds > 0) brine::Controller::SetStamina(staminaSeconds);
  return engine.LoadSceneNow("GamePlayScene", brine::RunSettings{});
}

}  // namespace brine_bench
