#include "gamesupport/GameplaySceneFixture.h"

#include <cstdlib>
#include <filesystem>

#include "gamedata/Controller.h"
#include "gamedata/RunSettings.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine_test {

void GameplaySceneFixture::SetUp() {
  // A test that starts again on a fresh save (RestartEngine, then SetUp) moves the store to a new
  // folder; the earlier one then goes, as TearDown removes only the last.
  const std::string earlier = folder;
  std::string pattern = (std::filesystem::temp_directory_path() / "brine-gameplay-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder = pattern;
  ConfigureEngine();
  if (!earlier.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(earlier, ignored);
  }
  engine::Log::ClearCaptured();
  engine::SceneManager::RegisterScene(kMenuSceneName, [this] {
    ++menuLoads;
    engine::GameObject::Create("MenuMarker");
  });
  engine::SceneManager::RegisterScene(kGameplaySceneName,
                                      [this] { scene = GameplayScene::Build(); });
}

void GameplaySceneFixture::TearDown() {
  // The scene and then the store go with the engine, before the store's folder.
  EndEngine();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void GameplaySceneFixture::ConfigureEngine() {
  engine::Application::SetPersistentDataPath(folder);
  engine::PlayerPrefs::Open(folder);
}

void GameplaySceneFixture::LoadGameplay(brine::Constants::GameType type,
                                        engine::RuntimePlatform platform, int adventureNumber) {
  engine::Application::SetPlatform(platform);
  const brine::RunSettings run{type, brine::Controller::battleType, adventureNumber};
  // Into Controller as well, for the test scenes whose builders ignore what their load carries.
  brine::RunSettings::TakeFrom(run);
  ASSERT_TRUE(engine().LoadSceneNow(kGameplaySceneName, run));
}

engine::ScriptedInput& GameplaySceneFixture::input() {
  engine::InputSystem& system = engine().GetSystem<engine::InputSystem>();
  // Events scheduled through an earlier call live in the script in use: installing a fresh one
  // would drop them without a word.
  if (auto* script = dynamic_cast<engine::ScriptedInput*>(system.source())) return *script;
  return system.UseScriptedInput();
}

bool GameplaySceneFixture::StepUntilStarted(double maxSeconds) {
  int frames = static_cast<int>(maxSeconds / engine().options().frameSeconds);
  for (int i = 0; i < frames; ++i) {
    if (scene.controller != nullptr &&
        scene.controller->state == brine::Constants::GameState::kGameStateStarted) {
      return true;
    }
    Step();
  }
  return false;
}

std::string GameplaySceneFixture::ActiveSceneName() const {
  return engine::SceneManager::GetActiveSceneName();
}

}  // namespace brine_test
