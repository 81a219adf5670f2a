// Joystick notifications reaching the orca through the run controller, and the flag the camera
// reads while the stick is held.
#include <gtest/gtest.h>

#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/MovingJoystick.h"
#include "player/BrinePlayer.h"

namespace brine {
namespace {

using GameState = Constants::GameState;
using PlayerState = Constants::PlayerState;

// Calls the controller's joystick handlers directly in a started run, except in the last test,
// which goes through a key.
class GameplayInputTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    ASSERT_TRUE(StepUntilStarted());
    // Joystick input reaches the orca once the camera's starting move is over.
    scene.player->CameraRotationComplete();
  }

  // Carries the deflection twice, raw and scaled by 15: Stick(0, 0.5) holds 0.5 and 7.5. The two
  // must agree in sign, as the gait and the speed are judged from different ones.
  static engine::MovingJoystick Stick(float x, float y) {
    return engine::MovingJoystick{"Joystick", engine::Vector2(x, y),
                                  engine::Vector2(x * 15.0f, y * 15.0f)};
  }
};

TEST_F(GameplayInputTest, ForwardDeflectionOfHalfTheThrowRunsAndLessWalks) {
  struct Case {
    float x, y;
    PlayerState expected;
  };
  // Only forward deflection counts and 0.5 itself already runs. Full sideways (1, 0) and full
  // backward (0, -1) both walk, while (0.3, 0.9) runs on its y alone.
  const Case cases[] = {
      {0.0f, 0.5f, PlayerState::kPlayerRunning},  {0.0f, 0.49f, PlayerState::kPlayerWalking},
      {0.0f, -1.0f, PlayerState::kPlayerWalking}, {1.0f, 0.0f, PlayerState::kPlayerWalking},
      {0.3f, 0.9f, PlayerState::kPlayerRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    scene.controller->On_JoystickMoveStart(Stick(c.x, c.y));
    EXPECT_EQ(scene.player->State(), c.expected);
    // The forward speed comes from the scaled value, so pulling back swims backwards.
    if (c.y != 0.0f) {
      // A positive product means equal signs: for y of -1 the speed must be negative. A y of 0
      // would make the product 0, so that case is skipped.
      EXPECT_GT(scene.player->movingVec.y * c.y, 0.0f);
    }
    // The release returns the orca to idle, so no case inherits the state of the one before.
    scene.controller->On_JoystickMoveEnd(Stick(0.0f, 0.0f));
    EXPECT_EQ(scene.player->State(), PlayerState::kPlayerIdle);
  }
}

TEST_F(GameplayInputTest, PressAndReleaseSetAndClearTheControlsFlag) {
  scene.controller->On_JoystickMoveStart(Stick(0.0f, 1.0f));
  EXPECT_TRUE(scene.controller->UsingControls());
  // Each move is judged afresh: easing from 1.0 to 0.2 drops from running to walking without a
  // release.
  scene.controller->On_JoystickMove(Stick(0.0f, 0.2f));
  EXPECT_TRUE(scene.controller->UsingControls());
  EXPECT_EQ(scene.player->State(), PlayerState::kPlayerWalking);
  scene.controller->On_JoystickMoveEnd(Stick(0.0f, 0.0f));
  EXPECT_FALSE(scene.controller->UsingControls());
}

TEST_F(GameplayInputTest, ReleaseWhilePausedIsIgnoredAndTheFlagStaysSet) {
  scene.controller->On_JoystickMoveStart(Stick(0.0f, 1.0f));
  scene.controller->PauseGame(true);
  // The paused controller drops the release whole, so neither the flag nor the running state
  // changes.
  scene.controller->On_JoystickMoveEnd(Stick(0.0f, 0.0f));
  EXPECT_TRUE(scene.controller->UsingControls());
  EXPECT_EQ(scene.player->State(), PlayerState::kPlayerRunning);
  // A deflection of 0.1 would mean walking, so still running shows that moves are dropped too.
  scene.controller->On_JoystickMove(Stick(0.0f, 0.1f));
  EXPECT_EQ(scene.player->State(), PlayerState::kPlayerRunning);
  scene.controller->PauseGame(false);
  // Resuming doesn't make up for the lost release; the flag clears only with the next complete
  // press and release.
  scene.controller->On_JoystickMoveStart(Stick(0.0f, 0.1f));
  scene.controller->On_JoystickMoveEnd(Stick(0.0f, 0.0f));
  EXPECT_FALSE(scene.controller->UsingControls());
}

TEST_F(GameplayInputTest, TheOnScreenJoystickSendsToTheController) {
  // No handler is called here, so this covers the wiring from the key through the joystick to the
  // controller. Running also shows that W deflects the stick forward by at least half.
  input().PressKey(0, engine::KeyCode::W);
  Step(3);
  EXPECT_TRUE(scene.controller->UsingControls());
  EXPECT_EQ(scene.player->State(), PlayerState::kPlayerRunning);
  input().ReleaseKey(0, engine::KeyCode::W);
  Step(2);
  EXPECT_FALSE(scene.controller->UsingControls());
}

}  // namespace
}  // namespace brine
