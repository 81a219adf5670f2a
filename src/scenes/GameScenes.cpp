/*
 * Ties each scene name to a callback that runs that scene's builder.
 */
#include "scenes/GameScenes.h"

#include "gamedata/RunSettings.h"
#include "platform/core/SceneManager.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"

namespace brine {

void RegisterScenes(SettingsPanel::VolumeStore storeVolumes) {
  engine::SceneManager::RegisterScene(SplashSceneBuilder::kSceneName,
                                      [] { SplashSceneBuilder::Build(); });
  // The callback keeps its own copy of storeVolumes, because it runs after this call has returned.
  engine::SceneManager::RegisterScene(MenuSceneBuilder::kSceneName,
                                      [storeVolumes] { MenuSceneBuilder::Build(storeVolumes); });
  // TakeFrom() comes before Build() so that the scene is built with this run's settings.
  engine::SceneManager::RegisterScene(GamePlaySceneBuilder::kSceneName, [](const std::any& run) {
    RunSettings::TakeFrom(run);
    GamePlaySceneBuilder::Build();
  });
}

}  // namespace brine
