// Desktop players see the keys beside the run's buttons and, for the first seconds of a run, a
// line of the controls; phone players see neither.
#include <gtest/gtest.h>

#include "gameplay/DesktopHints.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "scenes/GamePlaySceneBuilder.h"

namespace brine {
namespace {

class DesktopHintsSceneTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    engine::SceneManager::RegisterScene(kGameplaySceneName,
                                        [this] { built = GamePlaySceneBuilder::Build(); });
  }

  // The fixture's own wait reads its stand-in scene; this one reads the real scene's controller.
  bool StepUntilRunning() {
    for (int frame = 0; frame < 600; ++frame) {
      const GameController* run = GameController::SharedController();
      if (run != nullptr && run->state == Constants::GameState::kGameStateStarted) return true;
      Step();
    }
    return false;
  }

  bool HintShown() const { return built.ui.desktopHints->controlsHint->activeSelf(); }

  int CaptionsShown() const {
    int shown = 0;
    for (engine::GameObject* caption : built.ui.desktopHints->keyCaptions) {
      if (caption->activeInHierarchy()) ++shown;
    }
    return shown;
  }

  GamePlaySceneBuilder built;
};

TEST_F(DesktopHintsSceneTest, DesktopShowsTheKeysAndTheControlsForTheFirstSecondsOfARun) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  ASSERT_NE(built.ui.desktopHints, nullptr);
  EXPECT_FALSE(HintShown()) << "not behind the loading panel";
  ASSERT_TRUE(StepUntilRunning());
  Step();
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(CaptionsShown(), 4);
  StepSeconds(built.ui.desktopHints->hintSeconds + 0.1);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(CaptionsShown(), 4) << "the keys stay beside their buttons";
}

TEST_F(DesktopHintsSceneTest, PhonesShowNeither) {
  for (engine::RuntimePlatform platform :
       {engine::RuntimePlatform::kAndroid, engine::RuntimePlatform::kIPhone}) {
    SCOPED_TRACE(engine::Application::PlatformName(platform));
    LoadGameplay(Constants::GameType::kGameTypeNormal, platform);
    ASSERT_TRUE(StepUntilRunning());
    StepSeconds(1.0);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(CaptionsShown(), 0);
  }
}

}  // namespace
}  // namespace brine
