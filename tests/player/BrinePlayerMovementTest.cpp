/*
 * Drives the orca's movement and checks speed, turning, drag, scene limits, ground contact and
 * tilt. Joystick input goes in through Move, which is ignored until CameraRotationComplete has
 * been called, so tests that steer call that first. Land and water reach the player as collision
 * events sent by hand or as tagged surfaces below it, and StepSeconds then lets the per-frame work
 * act on them. Where a test needs a particular starting state, it writes the player's fields
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Collision.h"
#include "platform/core/Time.h"
#include "player/OrcaRig.h"

namespace {

using brine::BrinePlayer;
using brine::Constants;
using engine::Vector2;
using engine::Vector3;
using PlayerState = Constants::PlayerState;

class BrinePlayerMovementTest : public brine_test::OrcaRig {
 protected:
  // Sends the collision event straight to the player's object, so a contact begins or ends at an
  // exact point in the test without any bodies touching. Only the other object and its transform
  // are filled in; nothing else in the collision carries data.
  static void Contact(BrinePlayer* player, engine::GameObject* other, bool begins) {
    engine::Collision collision;
    collision.gameObject = other;
    collision.transform = other->transform();
    if (begins) {
      player->gameObject()->DispatchCollisionEnter(collision);
    } else {
      player->gameObject()->DispatchCollisionExit(collision);
    }
  }
};

TEST_F(BrinePlayerMovementTest, SpeedFifteenGivesTheStatedSwimAndTurnRates) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  player->CameraRotationComplete();

  player->Move(Vector2(0.0f, 1.0f), PlayerState::kPlayerWalking);
  EXPECT_FLOAT_EQ(player->movingVec.x, 0.0f);
  // Forward input of 1 at speed 15 gives 0.675, that is 0.045 for each unit of speed. The value is
  // already in units per second, so two seconds cover 1.35 units.
  EXPECT_FLOAT_EQ(player->movingVec.y, 0.675f);
  const Vector3 start = player->transform()->position();
  StepSeconds(2.0);
  const Vector3 travelled = player->transform()->position() - start;
  EXPECT_NEAR(travelled.z, 2.0f * 0.675f, 0.03f) << "0.675 units per second along forward";
  EXPECT_NEAR(travelled.x, 0.0f, 1e-4f);

  player->Move(Vector2(1.0f, 0.0f), PlayerState::kPlayerWalking);
  // The turn rate is twice this value: 0.3 gives 0.6 degrees per second, so five seconds turn the
  // orca by 3 degrees. The yaw starts near 0 and grows, so the difference does not wrap at 360.
  EXPECT_FLOAT_EQ(player->movingVec.x, 0.3f);
  const float yawBefore = player->transform()->eulerAngles().y;
  StepSeconds(5.0);
  EXPECT_NEAR(player->transform()->eulerAngles().y - yawBefore, 5.0f * 0.6f, 0.05f)
      << "0.6 degrees per second";
}

TEST_F(BrinePlayerMovementTest, JoystickBeforeTheCameraHasSettledIsDropped) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  // Asks for running with both axes set, so state, movement vector and drag would each change if
  // the input got through.
  player->Move(Vector2(0.5f, 1.0f), PlayerState::kPlayerRunning);
  EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
  EXPECT_FLOAT_EQ(player->movingVec.x, 0.0f);
  EXPECT_FLOAT_EQ(player->movingVec.y, 0.0f);
  EXPECT_FLOAT_EQ(body->drag(), BrinePlayer::kIdleDrag);
}

TEST_F(BrinePlayerMovementTest, StateAndDragFollowTheTransitionTable) {
  struct Case {
    const char* name;
    PlayerState from;
    PlayerState moveAs;
    PlayerState expected;
    float expectedDrag;
    // Animation number expected playing afterwards; -1 when the call must not start one.
    int animationPlayed;
  };
  // Drag follows the joystick state even where the player's own state is kept: walking or running
  // sets 0 and releasing sets 10, also during a bite, and a dead orca asked to run still gets 0.
  // The last row alone leaves drag as it was.
  const Case cases[] = {
      {"walk from idle", PlayerState::kPlayerIdle, PlayerState::kPlayerWalking,
       PlayerState::kPlayerWalking, 0.0f, 1},
      {"run from walking", PlayerState::kPlayerWalking, PlayerState::kPlayerRunning,
       PlayerState::kPlayerRunning, 0.0f, 2},
      {"walk from hurt", PlayerState::kPlayerTakingDamage, PlayerState::kPlayerWalking,
       PlayerState::kPlayerWalking, 0.0f, 1},
      {"walk during a bite keeps biting, drag 0", PlayerState::kPlayerAttacking,
       PlayerState::kPlayerWalking, PlayerState::kPlayerAttacking, 0.0f, -1},
      {"release during a bite keeps biting, drag 10", PlayerState::kPlayerAttacking,
       PlayerState::kPlayerIdle, PlayerState::kPlayerAttacking, 10.0f, -1},
      {"release while running", PlayerState::kPlayerRunning, PlayerState::kPlayerIdle,
       PlayerState::kPlayerIdle, 10.0f, 0},
      {"dead ignores movement", PlayerState::kPlayerDead, PlayerState::kPlayerRunning,
       PlayerState::kPlayerDead, 0.0f, -1},
      {"a dead joystick value changes nothing", PlayerState::kPlayerWalking,
       PlayerState::kPlayerDead, PlayerState::kPlayerWalking, 7.0f, -1},
  };
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  player->CameraRotationComplete();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written directly, without the effects of a real transition, so no row depends on the one
    // before it. Stopping the animation means that a clip playing afterwards was started by Move.
    player->state = c.from;
    animation->Stop();
    // 7 is neither of the two values that Move sets, so a drag left untouched can be told apart
    // from one that was written.
    body->SetDrag(7.0f);
    player->Move(Vector2(0.0f, 1.0f), c.moveAs);
    EXPECT_EQ(player->State(), c.expected);
    EXPECT_FLOAT_EQ(body->drag(), c.expectedDrag);
    if (c.animationPlayed >= 0) {
      EXPECT_TRUE(animation->IsPlaying(player->animations[c.animationPlayed]));
    } else {
      EXPECT_FALSE(animation->isPlaying());
    }
  }
}

TEST_F(BrinePlayerMovementTest, ForcedIdleReplaysIdleFromAnyStateButDeath) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  // Idle is in the list on purpose: the forced call starts the clip again even when the state does
  // not change.
  for (PlayerState from : {PlayerState::kPlayerIdle, PlayerState::kPlayerAttacking}) {
    player->state = from;
    animation->Stop();
    player->BecomeIdle(true);
    EXPECT_EQ(player->State(), PlayerState::kPlayerIdle);
    EXPECT_TRUE(animation->IsPlaying("idle"));
  }
  player->state = PlayerState::kPlayerDead;
  animation->Stop();
  // Cleared first, so that the 10 found below must have been written by the refused call itself.
  body->SetDrag(0.0f);
  player->BecomeIdle(true);
  EXPECT_EQ(player->State(), PlayerState::kPlayerDead) << "death is final";
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(body->drag(), 10.0f) << "drag is restored in every case";
}

TEST_F(BrinePlayerMovementTest, LimitsAndMinimumHeightAreRestoredInTheSameFrame) {
  BrinePlayer* player = nullptr;
  Build([&] { player = MakeOrca(); });
  // After the build: a stand-in that only lends its fields, not a wired run controller, which
  // the scene's required-field check would rightly refuse.
  MakeController(player);
  struct Case {
    Vector3 pushedTo;
    Vector3 expected;
  };
  // Read from the controller, so the expected height follows its setting. The last row's 40 has to
  // lie below it, or there would be nothing to lift.
  const float minY = brine::GameController::SharedController()->minYPos;
  // x and z are held within -100 and 100 independently, so (-130, 120) comes back as (-100, 100)
  // with both corrected at once. Height has a lower bound only in these rows.
  const Case cases[] = {
      {{150.0f, 60.0f, 0.0f}, {100.0f, 60.0f, 0.0f}},
      {{-130.0f, 60.0f, 120.0f}, {-100.0f, 60.0f, 100.0f}},
      {{10.0f, 60.0f, -101.0f}, {10.0f, 60.0f, -100.0f}},
      {{5.0f, 40.0f, 5.0f}, {5.0f, minY, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pushedTo.x << "," << c.pushedTo.y << "," << c.pushedTo.z);
    player->transform()->SetPosition(c.pushedTo);
    // A single frame lies between the push and the check, so the correction cannot be spread over
    // several frames.
    Step();
    const Vector3 at = player->transform()->position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  }
}

TEST_F(BrinePlayerMovementTest, WithoutARunControllerTheMinimumHeightIsNotEnforced) {
  BrinePlayer* player = nullptr;
  // 10 is lower than the 40 which the limits test sees raised, so the orca would be lifted here
  // too if a controller were present.
  Build([&] { player = MakeOrca({0.0f, 10.0f, 0.0f}); });
  Step(3);
  EXPECT_NEAR(player->transform()->position().y, 10.0f, 1e-4f);
}

TEST_F(BrinePlayerMovementTest, ContactsSetGroundWaterModelHeightAndSwimmingSound) {
  BrinePlayer* player = nullptr;
  engine::GameObject* water = nullptr;
  engine::GameObject* land = nullptr;
  Build([&] {
    // Sea and Island get a tag but no collider, so contact with them comes from the events sent
    // below and not from the physics step.
    player = MakeOrca({0.0f, 300.0f, 0.0f});
    water = engine::GameObject::Create("Sea");
    water->SetTag("Water");
    land = engine::GameObject::Create("Island");
    land->SetTag("Terrain");
  });
  player->CameraRotationComplete();

  // Walking onto land first: no swimming sound on land.
  Contact(player, land, true);
  player->Move(Vector2(0.0f, 1.0f), PlayerState::kPlayerWalking);
  EXPECT_FALSE(player->isInWater);
  // targetYPos is the height the model moves towards. Land selects the terrain value and water the
  // water value, which the model reaches over the following steps and not at once.
  EXPECT_FLOAT_EQ(player->targetYPos, player->terrainModelYPos);
  EXPECT_FALSE(player->runningSource->isPlaying());

  Contact(player, water, true);
  EXPECT_TRUE(player->isInWater);
  EXPECT_TRUE(player->runningSource->isPlaying()) << "touching water while walking starts it";
  // Lets the source play for a while first; a restart would put its time back to zero and show up
  // in the comparison.
  StepSeconds(0.3);
  const float playedFor = player->runningSource->time();
  player->PlayRunningSound();
  EXPECT_FLOAT_EQ(player->runningSource->time(), playedFor) << "a second call does not restart";
  StepSeconds(1.0);
  EXPECT_NEAR(model->transform()->localPosition().y, player->waterModelYPos, 1e-3f);

  Contact(player, land, true);
  EXPECT_FALSE(player->runningSource->isPlaying()) << "land stops it while walking";

  // Leaving one contact while touching another still clears grounded; air time then grows.
  Contact(player, water, false);
  EXPECT_FALSE(player->isGrounded);
  // The land contact has not ended, yet the air time runs, because grounded is a single flag and
  // not a count of contacts. After 0.25 seconds it reads the same, give or take a frame.
  StepSeconds(0.25);
  EXPECT_NEAR(player->inAirTime, 0.25f, 0.02f);
  engine::GameObject* other = engine::GameObject::Create("Rock");
  Contact(player, other, true);
  EXPECT_FALSE(player->isGrounded) << "untagged contacts are ignored";
  // Touching a tagged surface again sets the flag and clears the air time in the event itself,
  // without waiting for a step.
  Contact(player, water, true);
  EXPECT_TRUE(player->isGrounded);
  EXPECT_FLOAT_EQ(player->inAirTime, 0.0f);
}

TEST_F(BrinePlayerMovementTest, AfterHalfASecondInTheAirASwimmingOrcaIsPulledDown) {
  BrinePlayer* player = nullptr;
  engine::GameObject* water = nullptr;
  Build([&] {
    player = MakeOrca({0.0f, 300.0f, 0.0f});
    water = engine::GameObject::Create("Sea");
    water->SetTag("Water");
  });
  player->CameraRotationComplete();
  player->Move(Vector2(0.0f, 1.0f), PlayerState::kPlayerWalking);
  // An end of contact with no beginning before it is enough to clear grounded and start the air
  // time.
  Contact(player, water, false);
  // Stays below the half-second limit; the next 0.3 seconds bring the total to about 0.7 and past
  // it.
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(body->velocity().y, 0.0f) << "not yet: gravity has no hold on a swimmer";
  StepSeconds(0.3);
  ASSERT_GT(player->inAirTime, 0.5f);
  // Minus twice the z speed of the previous step, never upward.
  EXPECT_NEAR(body->velocity().y, -2.0f * 0.675f, 1e-3f);
  // The pull changes only the vertical part: forward speed stays at 0.675 while the fall is twice
  // that, 1.35 units per second.
  EXPECT_NEAR(body->velocity().z, 0.675f, 1e-3f);
}

TEST_F(BrinePlayerMovementTest, OverWaterTheOrcaLevelsAtOnceOverTerrainItTiltsGradually) {
  BrinePlayer* player = nullptr;
  engine::GameObject* slope = nullptr;
  Build([&] {
    player = MakeOrca({0.0f, 61.5f, 0.0f});
    MakeSurface("Water", 60.0f);
  });
  // A kinematic body is not moved by forces or contacts, so any change in rotation comes from the
  // orca's own levelling.
  body->SetIsKinematic(true);
  player->transform()->SetEulerAngles({20.0f, 45.0f, 10.0f});
  // One frame removes the whole pitch of 20 and roll of 10 degrees, while the yaw of 45 is kept.
  Step();
  Vector3 angles = player->transform()->eulerAngles();
  EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
  EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
  EXPECT_NEAR(angles.y, 45.0f, 1e-3f);

  LoadScene("Slope", [&] {
    // Assigned again, because the checks below concern the orca of the new scene and not the one
    // that swam over water.
    player = MakeOrca({0.0f, 1.8f, 0.0f});
    slope = engine::GameObject::Create("Hill");
    slope->SetTag("Terrain");
    // Tilts the ground by 15 degrees. The level orca thus has 15 degrees to make up, and the first
    // frame may cover less than 5 of them.
    slope->transform()->SetEulerAngles({-15.0f, 0.0f, 0.0f});
    slope->AddComponent<engine::BoxCollider>()->SetSize({50.0f, 0.1f, 50.0f});
  });
  body->SetIsKinematic(true);
  Step();
  const float firstTilt = Vector3::Angle(player->transform()->up(), Vector3::up);
  EXPECT_GT(firstTilt, 0.01f);
  EXPECT_LT(firstTilt, 5.0f) << "a gradual tilt, not a snap";
  const Vector3 hillUp = slope->transform()->up();
  StepSeconds(6.0);
  // A dot product of 0.99 between unit vectors means an angle of about 8 degrees, so the orca has
  // to have taken on a good part of the 15-degree slope.
  EXPECT_GT(Vector3::Dot(player->transform()->up(), hillUp), 0.99f) << "follows the slope";
}

}  // namespace
