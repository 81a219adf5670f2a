// Desktop players see the keys beside the run's buttons and, for the first seconds of a run, a
// line of the controls; phone players see neither.
#include <gtest/gtest.h>

#include "gameplay/DesktopHints.h"
#include "gameplay/GameController.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace brine {
namespace {

// Follows the desktop hints through a real run, from the loading panel to the moment the controls
// line times out, and repeats the run on both phone platforms. The two helpers read the built
// scene, so LoadGameplay must run before either is called.
class DesktopHintsSceneTest : public brine_test::RealGameplaySceneFixture {
 protected:
  bool HintShown() const { return built.ui.desktopHints->controlsHint->activeSelf(); }

  int CaptionsShown() const {
    int shown = 0;
    for (engine::GameObject* caption : built.ui.desktopHints->keyCaptions) {
      // Counts a caption only if its parents are active too, so one under a hidden parent is not
      // shown.
      if (caption->activeInHierarchy()) ++shown;
    }
    return shown;
  }
};

TEST_F(DesktopHintsSceneTest, DesktopShowsTheKeysAndTheControlsForTheFirstSecondsOfARun) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  Step();
  ASSERT_NE(built.ui.desktopHints, nullptr);
  EXPECT_FALSE(HintShown()) << "not behind the loading panel";
  ASSERT_TRUE(StepUntilRunStarted());
  Step();
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(CaptionsShown(), 4);
  // The extra 0.1 s carries the run just past the hint's time limit.
  StepSeconds(built.ui.desktopHints->hintSeconds + 0.1);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(CaptionsShown(), 4) << "the keys stay beside their buttons";
}

TEST_F(DesktopHintsSceneTest, PhonesShowNeither) {
  for (engine::RuntimePlatform platform :
       {engine::RuntimePlatform::kAndroid, engine::RuntimePlatform::kIPhone}) {
    SCOPED_TRACE(engine::Application::PlatformName(platform));
    LoadGameplay(Constants::GameType::kGameTypeNormal, platform);
    ASSERT_TRUE(StepUntilRunStarted());
    // Checked a second into the run, when a desktop player would have the captions on screen.
    StepSeconds(1.0);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(CaptionsShown(), 0);
  }
}

}  // namespace
}  // namespace brine
