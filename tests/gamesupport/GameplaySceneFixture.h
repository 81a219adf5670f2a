#pragma once
// A headless engine with a real preference store in a fresh folder (the engine starts the game's
// static stores afresh), and the gameplay scene of GameplayScene registered as "GamePlayScene"
// beside an empty "MenuScene". LoadGameplay chooses the platform, then loads the scene handing it
// the run's settings as the menu would (the game type and adventure given, the battle kind a test
// put in Controller::battleType), put into Controller too for test scenes that ignore them;
// `scene` always points into the scene now loaded.
#include <string>

#include "gamedata/Constants.h"
#include "gamesupport/GameplayScene.h"
#include "platform/core/Application.h"
#include "support/EngineFixture.h"

namespace engine {
class ScriptedInput;
}

namespace brine_test {

class GameplaySceneFixture : public engine_test::EngineFixture {
 protected:
  static constexpr const char* kGameplaySceneName = "GamePlayScene";
  static constexpr const char* kMenuSceneName = "MenuScene";

  void SetUp() override;
  void TearDown() override;
  // Every engine of the test keeps its save in `folder`.
  void ConfigureEngine() override;

  void LoadGameplay(brine::Constants::GameType type,
                    engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop,
                    int adventureNumber = 1);
  // The engine's scripted input, installed at the first call; later calls return the same
  // script, so events scheduled through any of them are all played.
  engine::ScriptedInput& input();
  // Steps until the run is in progress (at most maxSeconds); false if it never got there.
  bool StepUntilStarted(double maxSeconds = 10.0);
  std::string ActiveSceneName() const;

  GameplayScene scene;
  // Times "MenuScene" was built.
  int menuLoads = 0;
  std::string folder;
};

}  // namespace brine_test
