#include "support/WildRun.h"

#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "gamedata/RunSettings.h"
#include "platform/core/Engine.h"
#include "scenes/GameScenes.h"

namespace brine_bench {

bool LoadWildRun(engine::Engine& engine, int32_t staminaSeconds) {
  brine::RegisterScenes();
  brine::Controller::Init();
  if (staminaSeconds > 0) brine::Controller::SetStamina(staminaSeconds);
  return engine.LoadSceneNow("GamePlayScene", brine::RunSettings{});
}

}  // namespace brine_bench
