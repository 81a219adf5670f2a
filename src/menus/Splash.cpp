/*
 * Runs the preference upgrade as the component awakes and leaves loading the menu scene to the
 * upgrade's callback.
 */
#include "menus/Splash.h"

#include "gamedata/BrinePlayerPrefs.h"
#include "platform/core/SceneManager.h"

namespace brine {

const std::function<void()>& Splash::LoadMenuCallback() {
  static const std::function<void()> callback = [] {
    engine::SceneManager::LoadScene(kMenuSceneName);
  };
  return callback;
}

void Splash::Awake() { BrinePlayerPrefs::UpgradePrefs(LoadMenuCallback()); }

}  // namespace brine
