/*
 * Checks when a resting body falls asleep, what wakes it, and that sleep changes neither its
 * contacts nor its later motion. The usual path is to build a scene, step for seconds until the
 * body sleeps, assert that it does, disturb it, step briefly, and then compare IsSleeping() and
 * the distance moved. The sleep assertion comes before the disturbance because a body still awake
 * would make the wake-up check meaningless. Table-driven tests restart the engine for each case,
 * so no case inherits bodies or gravity from the one before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class SleepingTest : public engine_test::EngineFixture {
 protected:
  // Looked up anew on each call, so no reference is kept across a RestartEngine().
  engine::PhysicsWorld& world() { return engine().GetSystem<engine::PhysicsWorld>(); }

  // A ball dropped on a flat field, left until it sleeps.
  engine::Rigidbody* RestingBall() {
    physics_test::MakeFlatTerrain(0.0f);
    engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 0.6f, 4.0f});
    // The ball has a radius of 0.5 and so drops only 0.1 m; four seconds leave time to settle and
    // fall asleep.
    StepSeconds(4.0);
    return ball;
  }
};

TEST_F(SleepingTest, ABodyAtRestSleepsAndWakesForVelocityForceMoveOrTouch) {
  struct Case {
    const char* what;
    std::function<void(engine::Rigidbody&)> act;
    bool wakes;
  } cases[] = {
      {"a velocity",
       [](engine::Rigidbody& b) {
         b.SetVelocity({2.0f, 0.0f, 0.0f});
       },
       true},
      {"a force",
       [](engine::Rigidbody& b) {
         b.AddForce({0.0f, 400.0f, 0.0f});
       },
       true},
      {"a move",
       [](engine::Rigidbody& b) {
         b.transform()->SetPosition({6.0f, 0.6f, 4.0f});
       },
       true},
      {"a zero velocity changes nothing",
       [](engine::Rigidbody& b) { b.SetVelocity(Vector3::zero); }, false},
      {"its own pose written again is no move",
       [](engine::Rigidbody& b) { b.transform()->SetPosition(b.transform()->position()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    engine::Rigidbody* ball = RestingBall();
    ASSERT_TRUE(world().IsSleeping(ball));
    const Vector3 before = ball->position();
    c.act(*ball);
    // Two steps are 0.04 s: at 2 m/s that is 0.08 m, well over the 0.01 m asked for below.
    Step(2);
    EXPECT_EQ(!world().IsSleeping(ball), c.wakes);
    if (c.wakes) {
      EXPECT_GT((ball->position() - before).magnitude(), 0.01f) << "it moved";
    } else {
      EXPECT_EQ(ball->position().y, before.y);
    }
  }
}

TEST_F(SleepingTest, AMovingBodyWakesTheSleeperItHitsAndBothMove) {
  engine::Rigidbody* sleeper = RestingBall();
  ASSERT_TRUE(world().IsSleeping(sleeper));
  engine::Rigidbody* striker = physics_test::MakeBall("Striker", {1.0f, 0.6f, 4.0f});
  striker->SetUseGravity(false);
  striker->SetVelocity({6.0f, 0.0f, 0.0f});
  // The surfaces start 2 m apart (3 m between centres less two radii of 0.5), so at 6 m/s the hit
  // comes after about 0.33 s.
  StepSeconds(0.5);
  EXPECT_FALSE(world().IsSleeping(sleeper));
  EXPECT_GT(sleeper->position().x, 4.2f) << "pushed along";
}

TEST_F(SleepingTest, SleepingKeepsContactsWithoutNewEventsAndAStillKinematicBodySleepsToo) {
  physics_test::MakeFlatTerrain(0.0f);
  engine::BoxCollider* zone = physics_test::MakeBox("Zone", {4.0f, 1.0f, 4.0f}, {3, 2, 3});
  zone->SetIsTrigger(true);
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 0.6f, 4.0f});
  auto* heard = ball->gameObject()->AddComponent<physics_test::ContactRecorder>();
  engine::Rigidbody* post = physics_test::MakeBall("Post", {1.0f, 3.0f, 1.0f});
  post->SetIsKinematic(true);
  StepSeconds(4.0);
  ASSERT_TRUE(world().IsSleeping(ball));
  EXPECT_TRUE(world().IsSleeping(post)) << "a kinematic body code leaves alone";
  // One enter each over 200 steps: a contact is neither reported again while it lasts nor dropped
  // when the ball falls asleep.
  EXPECT_EQ(heard->Count("+t Zone"), 1);
  EXPECT_EQ(heard->Count("+c Floor"), 1);
  EXPECT_EQ(heard->Count("-"), 0) << "falling asleep ends no contact";
  EXPECT_EQ(world().awakeBodyCount(), 0);

  post->transform()->SetPosition({1.0f, 4.0f, 1.0f});
  Step();
  EXPECT_FALSE(world().IsSleeping(post));
  EXPECT_EQ(post->position().y, 4.0f);
}

TEST_F(SleepingTest, AStaticColliderMovedByCodeWakesTheBodiesItCarriesOrPushes) {
  struct Case {
    const char* what;
    Vector3 from;
    Vector3 to;
    bool isTrigger;
    bool wakes;
  } cases[] = {
      {"the ground under it lowered", {4.0f, 0.0f, 4.0f}, {4.0f, -0.5f, 4.0f}, false, true},
      {"a wall slid into it", {6.5f, 1.0f, 4.0f}, {4.9f, 1.0f, 4.0f}, false, true},
      {"a box moved far from it", {0.0f, 6.0f, 0.0f}, {1.0f, 6.0f, 0.0f}, false, false},
      {"a trigger moved over it", {8.0f, 1.0f, 4.0f}, {4.0f, 1.0f, 4.0f}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    physics_test::MakeFlatTerrain(-3.0f);
    // The ball rests on a platform whose top is at 0.5 m.
    engine::BoxCollider* platform =
        physics_test::MakeBox("Platform", {4.0f, 0.0f, 4.0f}, {4.0f, 1.0f, 4.0f});
    // The first case starts at the platform's own position, which selects the platform itself; the
    // other cases get a separate box.
    engine::BoxCollider* moved = c.from == platform->transform()->position()
                                     ? platform
                                     : physics_test::MakeBox("Moved", c.from, {1.0f, 1.0f, 1.0f});
    moved->SetIsTrigger(c.isTrigger);
    engine::Rigidbody* ball = physics_test::MakeBall("Ball", {4.0f, 1.1f, 4.0f});
    auto* heard = ball->gameObject()->AddComponent<physics_test::ContactRecorder>();
    StepSeconds(4.0);
    ASSERT_TRUE(world().IsSleeping(ball));
    const Vector3 before = ball->position();

    // Lowering the platform by 0.5 m lets the ball fall about 0.3 m in 0.25 s. The wall ends up
    // spanning x 4.4 to 5.4 and overlaps the ball, whose edge is at 4.5, by 0.1 m, so the ball has
    // to be pushed out.
    moved->transform()->SetPosition(c.to);
    StepSeconds(0.25);
    EXPECT_EQ(!world().IsSleeping(ball), c.wakes);
    if (c.wakes) {
      EXPECT_GT((ball->position() - before).magnitude(), 0.05f) << "it moved with the collider";
    } else {
      EXPECT_EQ(ball->position(), before);
    }
    // A trigger pushes nothing, so the ball sleeps on, yet the enter must still arrive exactly
    // once.
    EXPECT_EQ(heard->Count("+t Moved"), c.isTrigger ? 1 : 0) << "the trigger's enter is heard";
  }
}

TEST_F(SleepingTest, QueriesSeeASleepingBodyAndFollowItWhenCodeMovesIt) {
  engine::Rigidbody* ball = RestingBall();
  ASSERT_TRUE(world().IsSleeping(ball));
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({4.0f, 5.0f, 4.0f}, Vector3::down, &hit));
  EXPECT_EQ(hit.rigidbody, ball);
  // No step runs between this move and the next ray, so the query itself must pick up the new
  // pose. The ball is still at y 0.6, which puts its top at 0.6 + 0.5 = 1.1.
  ball->transform()->SetPosition({7.0f, 0.6f, 7.0f});
  ASSERT_TRUE(engine::Physics::Raycast({7.0f, 5.0f, 7.0f}, Vector3::down, &hit));
  EXPECT_EQ(hit.rigidbody, ball) << "seen at once at its new place";
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-4f);
}

// Only bodies that are awake or were woken are visited by a step, so each way into and out of
// the world has to keep that list right (the debug build's address checks catch a stale entry).
TEST_F(SleepingTest, BodiesLeavingComingBackOrAllWokenAtOnceAreSteppedAgain) {
  struct Case {
    const char* what;
    std::function<void(engine::Rigidbody&)> act;
    // Direction in which the ball must travel by more than 0.1 m once act has run.
    Vector3 push;
    // Sideways gravity wakes every body and keeps them rolling.
    bool isEveryBodyWoken;
  } cases[] = {
      {"given a velocity and turned off before the step, then on again",
       [](engine::Rigidbody& b) {
         b.SetVelocity({0.0f, 3.0f, 0.0f});
         // The ball leaves the world after the velocity was set but before a step has used it. The
         // velocity must survive: 3 m/s upwards against gravity still gains about 0.46 m in 0.3 s.
         b.gameObject()->SetActive(false);
         engine::Engine::Current().Step(2);
         b.gameObject()->SetActive(true);
       },
       {0.0f, 1.0f, 0.0f},
       false},
      {"turned off asleep, lifted and turned on again",
       [](engine::Rigidbody& b) {
         b.gameObject()->SetActive(false);
         engine::Engine::Current().Step(2);
         // Moved while out of the world, so it must come back awake at the new height; it then
         // falls about 0.44 m in 0.3 s.
         b.transform()->SetPosition({4.0f, 3.0f, 4.0f});
         b.gameObject()->SetActive(true);
       },
       {0.0f, -1.0f, 0.0f},
       false},
      {"the world's gravity turned sideways",
       [](engine::Rigidbody&) {
         engine::Engine::Current().GetSystem<engine::PhysicsWorld>().SetGravity(
             {6.0f, -9.81f, 0.0f});
       },
       {1.0f, 0.0f, 0.0f},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    engine::Rigidbody* ball = RestingBall();
    engine::Rigidbody* other = physics_test::MakeBall("Other", {8.0f, 0.6f, 8.0f});
    StepSeconds(4.0);
    ASSERT_TRUE(world().IsSleeping(ball));
    ASSERT_TRUE(world().IsSleeping(other));
    const Vector3 otherBefore = other->position();
    c.act(*ball);
    // Read after act, because the lifting case itself raises the ball by about 2.5 m, which would
    // hide the fall being measured.
    const Vector3 ballBefore = ball->position();
    StepSeconds(0.3);
    EXPECT_FALSE(world().IsSleeping(ball));
    const Vector3 moved = ball->position() - ballBefore;
    EXPECT_GT(Vector3::Dot(moved, c.push), 0.1f)
        << "moved by " << moved.x << ", " << moved.y << ", " << moved.z;
    EXPECT_EQ(!world().IsSleeping(other), c.isEveryBodyWoken);
    EXPECT_EQ(other->position() == otherBefore, !c.isEveryBodyWoken);
    // Under sideways gravity the balls roll on, so only the other cases can come to rest.
    if (!c.isEveryBodyWoken) {
      StepSeconds(6.0);
      EXPECT_EQ(world().awakeBodyCount(), 0) << "at rest again, it sleeps again";
    }
  }
}

// A body that fell asleep keeps nothing of the step it fell asleep in (its last velocity, the
// gravity of that step): woken into free fall, it falls exactly as a body made at rest does.
TEST_F(SleepingTest, ASleeperWokenIntoFreeFallFallsExactlyAsABodyMadeAtRest) {
  physics_test::MakeFlatTerrain(-30.0f);
  engine::BoxCollider* platform =
      physics_test::MakeBox("Platform", {4.0f, 0.0f, 4.0f}, {4.0f, 1.0f, 4.0f});
  engine::Rigidbody* sleeper = physics_test::MakeBall("Sleeper", {4.0f, 1.1f, 4.0f});
  StepSeconds(4.0);
  ASSERT_TRUE(world().IsSleeping(sleeper));
  const Vector3 rest = sleeper->position();

  platform->transform()->SetPosition({100.0f, 0.0f, 4.0f});
  // Made at the sleeper's exact rest height, so both add the same steps to the same y and rounding
  // cannot tell them apart; x = 40 keeps it clear of the moved platform.
  engine::Rigidbody* twin = physics_test::MakeBall("Twin", {40.0f, rest.y, 4.0f});
  for (int step = 1; step <= 25; ++step) {
    SCOPED_TRACE(step);
    Step();
    // Compared exactly at each step, so a leftover velocity shows at the step where it first
    // matters. The 25 steps fall about 1.3 m, far from the terrain at -30.
    ASSERT_EQ(sleeper->velocity().y, twin->velocity().y);
    ASSERT_EQ(sleeper->position().y, twin->position().y);
  }
  EXPECT_FALSE(world().IsSleeping(sleeper));
  EXPECT_LT(sleeper->velocity().y, -3.0f) << "it fell freely";
}

}  // namespace
