// The shared gameplay fixture itself: a helper that loses scheduled input makes every test built
// on it pass or fail for the wrong reason.
#include <gtest/gtest.h>

#include "gamesupport/GameplaySceneFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace {

class GameplaySceneFixtureTest : public brine_test::GameplaySceneFixture {};

TEST_F(GameplaySceneFixtureTest, EventsScheduledThroughEarlierInputCallsAreAllPlayed) {
  input().PressKey(1, engine::KeyCode::W);
  input().PressKey(2, engine::KeyCode::A);
  EXPECT_EQ(&input(), &input());
  Step(4);
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::W));
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::A));

  input().ReleaseKey(0, engine::KeyCode::W);
  Step(2);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::A));
}

TEST_F(GameplaySceneFixtureTest, NewEngineGetsItsOwnScript) {
  input().PressKey(5, engine::KeyCode::W);
  RestartEngine();
  EXPECT_EQ(engine().GetSystem<engine::InputSystem>().source(), nullptr);
  input();
  Step(8);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
}

}  // namespace
