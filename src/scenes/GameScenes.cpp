#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"
#include "scenes/GamePlaySceneBuilder.h"

namespace brine {

void RegisterScenes() {
  engine::SceneManager::RegisterScene(GamePlaySceneBuilder::kSceneName,
                                      [] { GamePlaySceneBuilder::Build(); });
}

}  // namespace brine
