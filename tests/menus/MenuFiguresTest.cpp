// The chase behind the menu: the orca sets off after chaseStartDelay, calls the creature
// callEnemyDelay later, and both run along their paths at their animation speeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menus/MenuEnemy.h"
#include "menus/MenuPlayer.h"
#include "menus/PathMover.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Vector3.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

using engine::Vector3;

// Gives the object looping Idle and Run clips; with automatic play off, the caller picks the one
// to begin with.
engine::Animation* AddAnimation(engine::GameObject* object) {
  auto* animation = object->AddComponent<engine::Animation>();
  animation->playAutomatically = false;
  animation->AddClip(
      std::make_shared<engine::AnimationClip>("Idle", 1.0f, engine::WrapMode::kLoop));
  animation->AddClip(std::make_shared<engine::AnimationClip>("Run", 1.0f, engine::WrapMode::kLoop));
  return animation;
}

PathMover* AddPath(engine::GameObject* object, Vector3 start, Vector3 end) {
  object->transform()->SetPosition(start);
  auto* mover = object->AddComponent<PathMover>();
  // The object already stands at start, so the far end is target 0 and the way back is target 1. A
  // loop is therefore out and home again.
  mover->points = {end, start};
  mover->speed = 2.0f;
  return mover;
}

// Puts a creature 10 m ahead of the orca, each with its own path at 2 m/s, and steps time across
// the cues of the chase.
class MenuFiguresTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { Build(0.5f, 3.0f); }

  // Can be called again within a test: it loads a new scene and points player and enemy at the new
  // figures.
  void Build(float chaseStartDelay, float callEnemyDelay) {
    LoadScene("Menu", [=, this] {
      engine::GameObject* prey = engine::GameObject::Create("Seal");
      AddAnimation(prey)->Play("Idle");
      AddPath(prey, Vector3(0, 0, 10), Vector3(0, 0, 30));
      enemy = prey->AddComponent<MenuEnemy>();
      enemy->runAnimName = "Run";
      enemy->runAnimSpeed = 1.5f;

      engine::GameObject* orca = engine::GameObject::Create("Orca");
      AddAnimation(orca)->Play("Idle");
      AddPath(orca, Vector3(0, 0, 0), Vector3(0, 0, 20));
      player = orca->AddComponent<MenuPlayer>();
      // The link through which the orca calls the creature; one test clears it to see the chase go
      // on without one.
      player->enemy = enemy;
      player->runAnimName = "Run";
      player->runSpeed = 2.5f;
      player->chaseStartDelay = chaseStartDelay;
      player->callEnemyDelay = callEnemyDelay;
    });
    Step();
  }

  MenuPlayer* player = nullptr;
  MenuEnemy* enemy = nullptr;
};

TEST_F(MenuFiguresTest, RunAnimationsGetTheirSpeedsAtStart) {
  EXPECT_FLOAT_EQ(player->anim->GetState("Run")->speed, 2.5f);
  EXPECT_FLOAT_EQ(enemy->anim->GetState("Run")->speed, 1.5f);
  EXPECT_FALSE(player->pathMover->isMoving());
  EXPECT_FALSE(enemy->pathMover->isMoving());
}

TEST_F(MenuFiguresTest, OrcaSetsOffAfterTheStartDelayAndCallsTheCreatureLater) {
  // The steps stop 0.1 s on either side of each cue: 0.4 and 0.6 s around the start at 0.5 s, then
  // 3.4 and 3.6 s around the call at 3.5 s.
  StepSeconds(0.4);
  EXPECT_FALSE(player->anim->IsPlaying("Run"));
  EXPECT_FALSE(player->pathMover->isMoving());
  StepSeconds(0.2);
  EXPECT_TRUE(player->anim->IsPlaying("Run"));
  EXPECT_TRUE(player->pathMover->isMoving());
  EXPECT_FALSE(enemy->pathMover->isMoving());
  // 0.5 s + 3 s after the start.
  StepSeconds(2.8);
  EXPECT_FALSE(enemy->pathMover->isMoving());
  StepSeconds(0.2);
  EXPECT_TRUE(enemy->pathMover->isMoving());
  EXPECT_TRUE(enemy->anim->IsPlaying("Run"));
}

TEST_F(MenuFiguresTest, TunedDelaysMoveTheCues) {
  // The orca is due at 1.0 s and the creature at 1.5 s, because the second delay counts from the
  // first cue. The checks fall at 0.9, 1.1 and 1.6 s.
  Build(1.0f, 0.5f);
  StepSeconds(0.9);
  EXPECT_FALSE(player->pathMover->isMoving());
  StepSeconds(0.2);
  EXPECT_TRUE(player->pathMover->isMoving());
  EXPECT_FALSE(enemy->pathMover->isMoving());
  StepSeconds(0.5);
  EXPECT_TRUE(enemy->pathMover->isMoving());
}

TEST_F(MenuFiguresTest, PathMoverFollowsItsPointsAtItsSpeedFacingTheWayAndLoops) {
  engine::GameObject* figure = engine::GameObject::Create("Dolphin");
  PathMover* mover = AddPath(figure, Vector3(0, 0, 0), Vector3(0, 0, 20));
  mover->StartMoving();
  StepSeconds(1.0);
  // 1 s at 2 m/s along z.
  EXPECT_NEAR(mover->transform()->position().z, 2.0f, 0.1f);
  EXPECT_NEAR(mover->transform()->forward().z, 1.0f, 1e-3f);
  // 20 m out at 2 m/s, then heading back to the start.
  StepSeconds(10.0);
  // After 11 s the figure has covered 22 m: 20 out and 2 back, so it is on its way to point 1.
  EXPECT_EQ(mover->targetIndex(), 1u);
  EXPECT_NEAR(mover->transform()->forward().z, -1.0f, 1e-3f);
  StepSeconds(10.0);
  EXPECT_TRUE(mover->isMoving());
  // After 21 s it has covered 42 m, a full round of 40 and 2 more, so it heads for point 0 again
  // and stands at z = 2.
  EXPECT_EQ(mover->targetIndex(), 0u);
  EXPECT_NEAR(mover->transform()->position().z, 2.0f, 0.1f);
}

TEST_F(MenuFiguresTest, PathWithoutLoopStopsAtTheLastPoint) {
  PathMover* mover = enemy->pathMover;
  mover->isLooping = false;
  mover->StartMoving();
  // The creature's path runs from z = 10 to 30 and back, 40 m or 20 s at 2 m/s, so 25 s leave time
  // to arrive and stop. The last point is the start, hence z = 10.
  StepSeconds(25.0);
  EXPECT_FALSE(mover->isMoving());
  EXPECT_NEAR(mover->transform()->position().z, 10.0f, 1e-3f);
}

TEST_F(MenuFiguresTest, MissingPathOrCreatureIsLoggedAndNothingBreaks) {
  engine::Log::ClearCaptured();
  // Taken away after the figures have started, so the gaps are met only when the cues arrive.
  enemy->pathMover->points.clear();
  player->enemy = nullptr;
  // Goes past the call at 3.5 s, when the orca finds that it has no creature.
  StepSeconds(4.0);
  EXPECT_TRUE(engine::Log::CapturedContains("no creature to chase"));
  // Called directly, as the orca no longer can. Without points the creature stays in place but
  // still changes to its run animation.
  enemy->Run();
  EXPECT_TRUE(engine::Log::CapturedContains("no path points"));
  EXPECT_TRUE(enemy->anim->IsPlaying("Run"));
}

}  // namespace
}  // namespace brine
