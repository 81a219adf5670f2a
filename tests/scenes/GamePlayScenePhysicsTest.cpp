// The real gameplay scene's physics as the player meets it: the orca glides on the water at the
// speed it is given, and a creature left at rest sleeps (costing nothing) yet wakes the moment
// the orca bites it or game code moves it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/BrinePlayer.h"

namespace brine {
namespace {

using engine::Vector3;
using EnemyState = Constants::EnemyState;
using GameState = Constants::GameState;
using GameType = Constants::GameType;

// Runs the full gameplay scene and compares what the physics bodies do with what the game objects
// report. Each test goes through StartRun, which brings the run to the point where the spawner's
// pool is filled; the creature tests then take a swimmer from that pool, drop it on open water and
// let it settle until its body sleeps. The family tests share one check, which compares ground
// cast counts before and after a second of rest.
class GamePlayScenePhysicsTest : public brine_test::RealGameplaySceneFixture {
 protected:
  void StartRun() {
    // The first-run stats, as the menu leaves them.
    Controller::Init();
    LoadGameplay(GameType::kGameTypeNormal);
    StepUntilRunStarted();
    ASSERT_EQ(built.controller->state, GameState::kGameStateStarted);
    // Turns ten seconds of game time into a frame limit, so a pool that never fills ends in a
    // failed assertion and not an endless loop. A frame of 0.02 s would give about 500 frames.
    const int frames = static_cast<int>(10.0 / engine().options().frameSeconds);
    // The camera's starting move, after which the orca takes the joystick and the spawner
    // makes its pool.
    for (int i = 0; i < frames && built.controller->enemyGenerator->enemyList.empty(); ++i) {
      Step();
    }
    ASSERT_FALSE(built.controller->enemyGenerator->enemyList.empty());
  }

  engine::PhysicsWorld& physics() { return engine().GetSystem<engine::PhysicsWorld>(); }

  // Casts from the drop height and ignores the height of p. The first collider hit decides, so
  // anything lying above the water at that point makes the answer false; with no hit at all, the
  // collider is not read.
  bool IsWaterBelow(Vector3 p) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast({p.x, EnemyGenerator::kDropHeight, p.z}, Vector3::down, &hit) &&
           hit.collider->gameObject()->CompareTag("Water");
  }

  // A pooled swimmer dropped on open water 70 m from the orca, out of its senses, as the
  // spawner drops them.
  Enemy* DropCreatureOnOpenWater() {
    EnemyGenerator* generator = built.controller->enemyGenerator.get();
    Enemy* creature = nullptr;
    // Takes the first pooled creature that is both free and inactive, so none already in play is
    // disturbed. Gulls and dolphins are passed over.
    for (const auto& pooled : generator->enemyList) {
      if (pooled && pooled->IsFree() && !pooled->gameObject()->activeSelf() &&
          pooled->type != Constants::EnemyType::kEnemySeaGull &&
          pooled->type != Constants::EnemyType::kEnemyDolphin) {
        creature = pooled.get();
        break;
      }
    }
    if (!creature) {
      ADD_FAILURE() << "no free swimmer in a pool of " << generator->enemyList.size();
      return nullptr;
    }
    const Vector3 orca = built.orca.orca->transform()->position();
    // Walks a full circle round the orca in steps of 0.1745 radians, about 10 degrees; i = 9 gives
    // 1.57, a spot straight along z. The first spot with water under it and 12 m to either side
    // along x is used.
    for (int i = 0; i < 36; ++i) {
      const float angle = static_cast<float>(i) * 0.1745f;
      const Vector3 spot{orca.x + 70.0f * std::cos(angle), 0.0f, orca.z + 70.0f * std::sin(angle)};
      if (!IsWaterBelow(spot) || !IsWaterBelow(spot + Vector3{12, 0, 0}) ||
          !IsWaterBelow(spot - Vector3{12, 0, 0})) {
        continue;
      }
      // The position is set before activation and Init, so the creature starts at the drop point
      // and not where it lay in the pool. If it is still free after Init, a failure is recorded
      // and null returned, which stops the calling test at its own null check.
      creature->transform()->SetPosition({spot.x, EnemyGenerator::kDropHeight, spot.z});
      creature->gameObject()->SetActive(true);
      creature->Init();
      if (creature->IsFree()) ADD_FAILURE() << "the creature did not land on the water";
      return creature->IsFree() ? nullptr : creature;
    }
    ADD_FAILURE() << "no open water 70 m from the orca";
    return nullptr;
  }
};

TEST_F(GamePlayScenePhysicsTest, TheOrcaSwimsOnTheWaterAtTheSpeedItIsSet) {
  StartRun();
  BrinePlayer* player = built.orca.player;
  auto* body = player->GetComponent<engine::Rigidbody>();
  for (int frame = 0; frame < 90; ++frame) {
    // The joystick input is given again before every step, as a held stick would.
    player->Move(engine::Vector2(0.0f, 1.0f), Constants::PlayerState::kPlayerWalking);
    Step();
  }
  ASSERT_TRUE(player->isGrounded) << "swimming on the water, not in the air";
  const float set = player->movingVec.y;
  ASSERT_GT(set, 0.0f);
  const Vector3 v = body->velocity();
  // Only the horizontal part counts, so bobbing on the water does not affect the speed.
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), set, 1e-4f);
  // And over a second of play, not just in the last step.
  const Vector3 start = player->transform()->position();
  for (int frame = 0; frame < 60; ++frame) {
    player->Move(engine::Vector2(0.0f, 1.0f), Constants::PlayerState::kPlayerWalking);
    Step();
  }
  const Vector3 travelled = player->transform()->position() - start;
  // Over one second the distance in metres equals the speed: a set speed of 5 must cover between
  // 4.98 and 5.02.
  EXPECT_NEAR(std::sqrt(travelled.x * travelled.x + travelled.z * travelled.z), set, 0.02f);
}

TEST_F(GamePlayScenePhysicsTest, ASleepingCreatureWakesWhenTheOrcaBitesIt) {
  StartRun();
  Enemy* creature = DropCreatureOnOpenWater();
  ASSERT_NE(creature, nullptr);
  auto* body = creature->GetComponent<engine::Rigidbody>();
  StepSeconds(4.0);
  ASSERT_EQ(creature->state, EnemyState::kEnemyIdle);
  ASSERT_TRUE(physics().IsSleeping(body)) << "at rest on the water for seconds";

  const Vector3 rest = creature->transform()->position();
  // Puts the orca at the creature's own height, 5 m away along z. The step that follows gives the
  // scene a frame at the new position before the attack.
  built.orca.orca->transform()->SetPosition(rest - Vector3{0.0f, 0.0f, 5.0f});
  Step();
  ASSERT_TRUE(built.clickHandler->CallMethod("AttackClicked"));
  // Read before any further step, so the damage has to land within the click itself.
  EXPECT_LT(creature->health, creature->maxHealth) << "bitten";
  StepSeconds(0.5);
  EXPECT_FALSE(physics().IsSleeping(body));
  EXPECT_EQ(creature->state, EnemyState::kEnemyRunning) << "it flees";
  const Vector3 moved = creature->transform()->position() - rest;
  EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.5f) << "and gets away";
}

TEST_F(GamePlayScenePhysicsTest, ASleepingCreatureWakesWhenGameCodeMovesIt) {
  StartRun();
  Enemy* creature = DropCreatureOnOpenWater();
  ASSERT_NE(creature, nullptr);
  auto* body = creature->GetComponent<engine::Rigidbody>();
  StepSeconds(4.0);
  ASSERT_TRUE(physics().IsSleeping(body));

  const Vector3 rest = creature->transform()->position();
  const Vector3 there = rest + Vector3{8.0f, 0.0f, 0.0f};
  creature->transform()->SetPosition(there);
  // No step comes between the move and this check, so setting the position must itself wake the
  // body. The ray below likewise has to find the body at its new place before the next step.
  EXPECT_FALSE(physics().IsSleeping(body));
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(there + Vector3{0.0f, 20.0f, 0.0f}, Vector3::down, &hit));
  EXPECT_EQ(hit.rigidbody, body) << "queries find it where it was put";
  StepSeconds(0.2);
  EXPECT_NEAR(creature->transform()->position().x, there.x, 1e-3f) << "not pulled back";
  EXPECT_NEAR(creature->transform()->position().y, rest.y, 0.05f) << "resting on the water";
}

// Members at rest, locked on the open water or unlocked at home: their bodies sleep, and their
// ground is not cast for again while nothing moves them.
void ExpectMembersSleepAndKeepTheirGround(const FamilyRig& family, engine::Engine& engine) {
  ASSERT_EQ(family.members.size(), 4u);
  // One count per member, in the order of the members list, so the second loop can match them by
  // index.
  std::vector<int> casts;
  for (const FamilyRig::Member& made : family.members) {
    SCOPED_TRACE(made.member->name());
    ASSERT_EQ(made.member->state, Constants::FamilyMemberState::kFamilyMemberIdle);
    EXPECT_TRUE(engine.GetSystem<engine::PhysicsWorld>().IsSleeping(made.member->myRigidBody));
    casts.push_back(made.member->groundProbe().castCount());
  }
  // Another second at rest: a single new ground cast by a member would raise its count and fail
  // the comparison.
  engine.StepSeconds(1.0);
  for (size_t i = 0; i < casts.size(); ++i) {
    SCOPED_TRACE(family.members[i].member->name());
    EXPECT_EQ(family.members[i].member->groundProbe().castCount(), casts[i]);
  }
}

TEST_F(GamePlayScenePhysicsTest, WaitingFamilyMembersSleepAndKeepTheirGround) {
  StartRun();
  // Gives the members time to come to rest and fall asleep before they are checked.
  StepSeconds(3.0);
  ExpectMembersSleepAndKeepTheirGround(built.family, engine());
}

TEST_F(GamePlayScenePhysicsTest, FamilyMembersAtHomeSleepAndKeepTheirGround) {
  // Unlocked before the scene is built, so the members start out unlocked. StartRun calls
  // Controller::Init after this, and the CanHelp check confirms that the unlocking still holds.
  for (int number = 1; number <= 4; ++number) Controller::UnlockFamilyMember(number);
  StartRun();
  StepSeconds(3.0);
  for (const FamilyRig::Member& made : built.family.members) ASSERT_TRUE(made.member->CanHelp());
  ExpectMembersSleepAndKeepTheirGround(built.family, engine());
}

}  // namespace
}  // namespace brine
