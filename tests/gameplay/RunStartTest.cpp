// Scenario tests of the start of a run: loading and message panels, the moment the run is in
// progress on each platform, the adventure start face and the components enabled on the way.
#include <gtest/gtest.h>

#include "camera/BrineCamera.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine {
namespace {

using brine_test::GameplaySceneFixture;
using GameState = Constants::GameState;
using GameType = Constants::GameType;

// Adds nothing to the shared fixture; the name groups the tests.
class RunStartTest : public GameplaySceneFixture {};

// Brackets the moment of the start: at 0.9 s the loading panel is still up, at 1.1 s it is gone
// and the run is in progress. The terrain, joystick and play count are checked after that moment.
TEST_F(RunStartTest, DesktopRunIsInProgressOneSecondAfterStart) {
  LoadGameplay(GameType::kGameTypeNormal);
  StepSeconds(0.9);
  EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
  EXPECT_TRUE(scene.loadingPanel->activeSelf());
  StepSeconds(0.2);
  EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
  EXPECT_FALSE(scene.loadingPanel->activeSelf());
  EXPECT_TRUE(scene.joystickObject->activeSelf());
  EXPECT_FALSE(scene.messagePanel->activeSelf());
  EXPECT_TRUE(scene.terrain->activeSelf());
  EXPECT_EQ(scene.currencyLabel->text, "0");
  EXPECT_EQ(Controller::GetGamePlayCount(), 1);
}

// Phones show a message panel after loading, which moves the start from 1 s to 5.5 s. The samples
// lie at about 5.4 s and 5.6 s, one on either side of it.
TEST_F(RunStartTest, PhoneRunWaitsBehindTheMessagePanelUntilFiveAndAHalfSeconds) {
  for (auto platform : {engine::RuntimePlatform::kAndroid, engine::RuntimePlatform::kIPhone}) {
    SCOPED_TRACE(engine::Application::PlatformName(platform));
    LoadGameplay(GameType::kGameTypeNormal, platform);
    Step();
    EXPECT_TRUE(scene.messagePanel->activeSelf());
    StepSeconds(5.4);
    EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
    EXPECT_TRUE(scene.messagePanel->activeSelf());
    // The bar is full until the run is in progress.
    EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, scene.staminaSlider->maxValue);
    StepSeconds(0.2);
    EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
    EXPECT_FALSE(scene.messagePanel->activeSelf());
  }
}

// Shows that time alone does not start an adventure: the start face holds it until play is
// clicked.
TEST_F(RunStartTest, AdventureWaitsOnItsStartFaceWithAFullBarUntilPlay) {
  LoadGameplay(GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 7);
  // Longer than the one second of the desktop start and the 5.5 s of the phone start, so neither
  // timer can be at work unseen.
  StepSeconds(8.0);
  EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
  EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, scene.staminaSlider->maxValue);
  ASSERT_TRUE(scene.adventuresPanel->IsShown());
  EXPECT_EQ(scene.adventuresPanel->titleLabel->text, "Adventure 7");
  EXPECT_FALSE(scene.homeButton->gameObject()->activeSelf());
  EXPECT_FALSE(scene.restartButton->gameObject()->activeSelf());
  EXPECT_TRUE(scene.playButton->gameObject()->activeSelf());
  for (engine::Sprite* star : scene.stars) EXPECT_FALSE(star->gameObject()->activeSelf());
  // Adventures are not counted as gameplay runs.
  EXPECT_EQ(Controller::GetGamePlayCount(), 0);

  // The button is bound by method name and clicked as in the game, so the whole way from the
  // button through the click handler to the controller is covered, not just the controller's own
  // method.
  scene.playButton->AddOnClick(scene.clickHandler, "AdventuresPlayClicked");
  ASSERT_TRUE(scene.playButton->Click());
  EXPECT_EQ(scene.controller->state, GameState::kGameStateStarted);
  EXPECT_FALSE(scene.adventuresPanel->IsShown());
  // The bar was full through the eight seconds of waiting; once play is clicked, a second is
  // enough to see it drain.
  StepSeconds(1.0);
  EXPECT_LT(scene.staminaSlider->changingVal, scene.staminaSlider->maxValue);
}

// The timers that take the start panels away must not set the state to started when the run has
// already ended behind them.
TEST_F(RunStartTest, BattleWonBehindTheStartPanelsStaysEndedWhenThePanelsGo) {
  struct Case {
    engine::RuntimePlatform platform;
    double killAt;
  };
  // Both times fall before the start on their platform: 0.5 s against 1 s on the desktop, 2.0 s
  // against 5.5 s on Android.
  const Case cases[] = {{engine::RuntimePlatform::kDesktop, 0.5},
                        {engine::RuntimePlatform::kAndroid, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Application::PlatformName(c.platform));
    LoadGameplay(GameType::kGameTypeBattles, c.platform);
    StepSeconds(c.killAt);
    // Family bites need no run in progress, so three kills can land before it starts.
    for (int i = 0; i < 3; ++i) {
      scene.controller->UpdateData(60, Constants::EnemyType::kEnemyShark,
                                   Constants::ExtraType::kExtraNone);
    }
    // An ASSERT, since the wait that follows tests nothing unless the battle was really won before
    // the panels went.
    ASSERT_EQ(scene.controller->state, GameState::kGameStateEnded);
    // Takes the clock to 6.5 s and 8 s, past the moment the run would have started on either
    // platform.
    StepSeconds(6.0);
    EXPECT_EQ(scene.controller->state, GameState::kGameStateEnded);
    // A bar still full proves that the run was not in progress for even one frame.
    EXPECT_FLOAT_EQ(scene.staminaSlider->changingVal, scene.staminaSlider->maxValue);
    EXPECT_EQ(scene.gameOverLabel->text, "You Won!");
  }
}

// The bar's full value comes from the stored stat, so it is compared with the getter and not with
// a fixed number.
TEST_F(RunStartTest, StaminaBarStartsAtTheStaminaStat) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  EXPECT_FLOAT_EQ(scene.staminaSlider->maxValue, static_cast<float>(Controller::GetGameTime()));
  EXPECT_TRUE(scene.staminaSlider->canUpdateSlider);
}

// The camera comes on later than the run: it is still off at 1.1 s and 1.5 s and on at 1.7 s. At
// 1.1 s the loading panel is already gone while the body's rotation is still frozen.
TEST_F(RunStartTest, CameraAndFrozenRotationFollowTheLoadingPanel) {
  LoadGameplay(GameType::kGameTypeNormal);
  auto* body = scene.orca->GetComponent<engine::Rigidbody>();
  StepSeconds(1.1);
  EXPECT_TRUE(engine::HasAll(body->constraints(), engine::RigidbodyConstraints::kFreezeRotation));
  EXPECT_FALSE(scene.camera->enabled());
  StepSeconds(0.4);
  EXPECT_FALSE(scene.camera->enabled());
  StepSeconds(0.2);
  EXPECT_TRUE(scene.camera->enabled());
}

// The shared pointer must follow the scene: a pointer left over from the old scene would lead
// callers to a controller that is gone.
TEST_F(RunStartTest, SharedInstanceIsReleasedWithTheSceneAndTakenByTheNextOne) {
  LoadGameplay(GameType::kGameTypeNormal);
  // Compared only before the restart. Afterwards the old controller is gone, and a new one could
  // even land at the same address, so the later checks use scene.controller.
  GameController* first = scene.controller;
  EXPECT_EQ(GameController::SharedController(), first);
  scene.controller->RestartPressed();
  Step(2);
  ASSERT_NE(scene.controller, nullptr);
  EXPECT_EQ(GameController::SharedController(), scene.controller);
  // The controller behind the shared pointer is a fresh one that still has its loading to go
  // through.
  EXPECT_EQ(scene.controller->state, GameState::kGameStateNotStarted);
}

}  // namespace
}  // namespace brine
