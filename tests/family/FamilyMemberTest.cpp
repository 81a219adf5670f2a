/*
 * Plays the gameplay scene with family members added to it and checks how a member rests, is
 * found, helps, bites, sidesteps and settles on sea or land. Most tests hand StartRun a callback
 * that builds the extras while the scene loads; they then step frames and read the member's state,
 * body, animation and position. Order matters: a member that should start unlocked is unlocked
 * before the run starts, while strength is set after it. Several tests loop over a table of cases
 * and load a new run for each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplayFamily.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"

namespace {

using brine::Constants;
using brine::Enemy;
using brine::FamilyMember;
using brine_test::GameplayFamily;
using brine_test::GameplayScene;
using engine::Vector3;
using MemberState = Constants::FamilyMemberState;

// Counts physics steps, so that per-step damage can be checked against the steps that ran.
class StepCounter : public engine::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

// Distance on the x-z plane only, because members drop and settle in height while they wait or
// swim. For example (0, 5, 0) and (3, 0, 4) are 5 apart here.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Leaves the vertical velocity out, so falling or settling on the water does not count as
// swimming.
float FlatSpeed(const engine::Rigidbody* body) {
  return std::hypot(body->velocity().x, body->velocity().z);
}

class FamilyMemberTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    // The builder reads addToScene at each load, not at registration, so StartRun can replace the
    // additions after SetUp and a test can load the scene again and again.
    engine::SceneManager::RegisterScene(kGameplaySceneName, [this] {
      scene = GameplayScene::Build();
      // Calling an empty std::function throws, so a load made before any additions were set has to
      // skip it.
      if (addToScene) addToScene();
    });
  }

  // Loads the gameplay scene with extras built by addition and plays until the run is on.
  void StartRun(std::function<void()> addition) {
    // Must be stored before the load, which is when the scene builder calls it.
    addToScene = std::move(addition);
    LoadGameplay(Constants::GameType::kGameTypeNormal);
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(StepUntilStarted());
  }

  // Home defaults to the origin, which suits members that stay locked and waiting and so never
  // head there.
  GameplayFamily::Member AddMember(int number, Vector3 position, Vector3 home = {}) {
    return GameplayFamily::Add(scene, number, position, home);
  }

  // A creature on the water, its box resting at the sea's height.
  static Enemy* AddCreature(float x, float z) {
    Enemy* enemy = GameplayScene::AddCreature({x, GameplayScene::kMinYPos + 1.0f, z},
                                              Constants::EnemyType::kEnemyShark);
    enemy->SetState(Constants::EnemyState::kEnemyIdle);
    return enemy;
  }

  // The position is the centre of the box, so its top lies half its height above. A block of
  // height 1 centred at kMinYPos + 0.5 has its top at kMinYPos + 1.
  static engine::GameObject* AddBlock(const std::string& tag, Vector3 center, Vector3 size) {
    engine::GameObject* block = engine::GameObject::Create(tag);
    block->SetTag(tag);
    block->transform()->SetPosition(center);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
  }

  // Steps frames until done() holds, at most maxSeconds; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    // The cast drops a partial frame: with frames of 0.25 s, a limit of 0.9 s gives 3 frames.
    const int frames = static_cast<int>(maxSeconds / engine().options().frameSeconds);
    for (int i = 0; i < frames; ++i) {
      // Checked before stepping, so a condition that already holds costs no frame.
      if (done()) return true;
      Step();
    }
    // The loop ends with a step, so the state after that last frame still has to be checked.
    return done();
  }

  // Pushes the orca, facing +z, into the back of the member.
  void BumpOrcaInto(const FamilyMember* member) {
    // Only sets up the collision: the caller must step frames before the two touch. The member's
    // current position is read, so this also works after it has moved.
    const Vector3 at = member->transform()->position();
    engine::Transform* orca = scene.orca->transform();
    orca->SetRotation(engine::Quaternion::identity);
    // Keeps the orca's own height and puts it 3.8 units short of the member. At 15 units a second
    // the centres would meet in about a quarter of a second, and the bodies touch sooner.
    orca->SetPosition({at.x, orca->position().y, at.z - 3.8f});
    scene.orca->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 15.0f});
  }

  // Kept after the load, and usually holds references to the test's locals, so it may only be
  // called while those are in scope. StartRun replaces it before each load.
  std::function<void()> addToScene;
};

TEST_F(FamilyMemberTest, LockedMembersWaitWhereTheSceneLeftThemAndUnlockedOnesStartAtHome) {
  // Done before the run starts, so member 2 is already unlocked when it takes its starting place;
  // member 1 stays locked.
  brine::Controller::UnlockFamilyMember(2);
  GameplayFamily::Member locked;
  GameplayFamily::Member unlocked;
  const Vector3 lockedAt(40.0f, GameplayFamily::RestingY(), 40.0f);
  const Vector3 home(-30.0f, GameplayScene::kMinYPos + 6.0f, 20.0f);
  StartRun([&] {
    // The home is far from the waiting spot, so staying within 0.01 of that spot shows that a
    // locked member ignores its home.
    locked = AddMember(1, lockedAt, {-20.0f, GameplayFamily::RestingY(), 0.0f});
    unlocked = AddMember(2, {60.0f, GameplayFamily::RestingY(), -40.0f}, home);
    // A heading of its own, so that matching the orca's later shows the start at home replaced it.
    unlocked.member->transform()->SetEulerAngles({0.0f, 70.0f, 0.0f});
  });

  FamilyMember* waiting = locked.member;
  EXPECT_FALSE(waiting->CanHelp());
  EXPECT_EQ(waiting->state, MemberState::kFamilyMemberIdle);
  EXPECT_LT(Flat(waiting->transform()->position(), lockedAt), 0.01f);
  EXPECT_EQ(waiting->myRigidBody->constraints(), engine::RigidbodyConstraints::kFreezeAll);
  EXPECT_TRUE(locked.animation->IsPlaying("idle"));
  EXPECT_EQ(waiting->animations, (std::vector<std::string>{"idle", "swim", "attack"}));

  FamilyMember* atHome = unlocked.member;
  EXPECT_TRUE(atHome->CanHelp());
  EXPECT_FALSE(atHome->IsHelping());
  EXPECT_LT(Flat(atHome->transform()->position(), home), 0.01f);
  // Dropped from the home spot onto the sea, not left hanging at its height.
  EXPECT_LT(atHome->transform()->position().y, home.y - 4.0f);
  EXPECT_NEAR(atHome->transform()->eulerAngles().y, scene.orca->transform()->eulerAngles().y, 0.5f)
      << "takes the orca's heading";
  EXPECT_FLOAT_EQ(atHome->targetYPos, atHome->waterModelYPos);
  EXPECT_NEAR(atHome->model->transform()->localPosition().y, atHome->waterModelYPos, 0.01f);
  EXPECT_EQ(atHome->childRenderer.get(), atHome->GetComponentInChildren<engine::Renderer>());
}

TEST_F(FamilyMemberTest, BumpingALockedIdleMemberUnlocksItOnceAndItSwimsHome) {
  GameplayFamily::Member found;
  GameplayFamily::Member busy;
  const Vector3 home(-30.0f, GameplayFamily::RestingY(), 10.0f);
  StartRun([&] {
    found = AddMember(1, {20.0f, GameplayFamily::RestingY(), 30.0f}, home);
    busy = AddMember(2, {-40.0f, GameplayFamily::RestingY(), 60.0f}, home);
  });
  FamilyMember* member = found.member;

  BumpOrcaInto(member);
  ASSERT_TRUE(StepUntil([&] { return member->CanHelp(); }, 1.0));
  EXPECT_TRUE(brine::Controller::IsFamilyMemberUnlocked(1));
  EXPECT_EQ(member->state, MemberState::kFamilyMemberRunningBack);
  EXPECT_TRUE(found.animation->IsPlaying("swim"));
  EXPECT_TRUE(member->speakSource->isPlaying());
  EXPECT_EQ(scene.msgLabel->text, "You found a\nfamily member!!");
  EXPECT_TRUE(scene.msgLabel->gameObject()->activeSelf());

  ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberIdle; }));
  // Arrival means being within kHomeDistance of home, not exactly on it.
  EXPECT_LT(Vector3::Distance(member->transform()->position(), home), FamilyMember::kHomeDistance);
  EXPECT_EQ(member->myRigidBody->constraints(), engine::RigidbodyConstraints::kFreezeAll);

  // Found already: a second bump neither announces nor sends it anywhere.
  StepUntil([&] { return !member->speakSource->isPlaying(); }, 2.0);
  // Emptied, like the wait for the first sound to end, so that text or sound seen below could only
  // come from the second bump.
  scene.msgLabel->text.clear();
  BumpOrcaInto(member);
  StepSeconds(0.5);
  EXPECT_EQ(member->state, MemberState::kFamilyMemberIdle);
  EXPECT_FALSE(member->speakSource->isPlaying());
  EXPECT_TRUE(scene.msgLabel->text.empty());

  // A locked member that is busy with something else is not found by a bump.
  busy.member->state = MemberState::kFamilyMemberFree;
  BumpOrcaInto(busy.member);
  StepSeconds(0.5);
  EXPECT_FALSE(busy.member->CanHelp());
  EXPECT_FALSE(brine::Controller::IsFamilyMemberUnlocked(2));
}

TEST_F(FamilyMemberTest, HelpJumpsBehindTheOrcaOnlyFromFarOutOfViewAndOnlyOntoLand) {
  struct Case {
    const char* name;
    Vector3 start;
    // Its renderer switched off, so that no camera sees it.
    bool isHidden;
    bool hasIsland;
    // What Help returns, kept apart from isMoved: with only sea behind the orca Help still returns
    // true, yet the member stays where it was.
    bool isJumping;
    bool isMoved;
  };
  const float y = GameplayFamily::RestingY();
  const Case cases[] = {
      {"far behind the camera, land behind the orca", {0.0f, y, -300.0f}, false, true, true, true},
      {"far and hidden, land behind the orca", {0.0f, y, 60.0f}, true, true, true, true},
      {"far behind the camera, sea behind the orca", {0.0f, y, -300.0f}, false, false, true, false},
      {"far but in view", {0.0f, y, 60.0f}, false, true, false, false},
      {"near the orca, hidden", {12.0f, y, -8.0f}, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brine::Controller::UnlockFamilyMember(2);
    GameplayFamily::Member made;
    Enemy* creature = nullptr;
    StartRun([&] {
      // An unlocked member starts at its home, so the home is set to the start the case asks for.
      made = AddMember(2, c.start, c.start);
      creature = AddCreature(30.0f, 30.0f);
      if (c.isHidden) made.member->GetComponentInChildren<engine::Renderer>()->SetEnabled(false);
      if (c.hasIsland) {
        // Spans z from -12 to -8, so the spot ten units behind an orca at z = 0 falls in the
        // middle of the island.
        AddBlock("Terrain", {0.0f, GameplayScene::kMinYPos + 0.5f, -10.0f}, {6.0f, 1.0f, 4.0f});
      }
    });
    FamilyMember* member = made.member;
    // Checks the setup before Help is judged. A member counts as seen only when its renderer is on
    // and it stands ahead, at positive z; of the five cases only "far but in view" does.
    ASSERT_EQ(member->childRenderer->isVisible(), !c.isHidden && c.start.z > 0.0f)
        << "the view the case needs";
    const Vector3 before = member->transform()->position();

    EXPECT_EQ(member->Help(-1.0f, Vector3::forward, creature->transform()), c.isJumping);
    EXPECT_EQ(member->state, MemberState::kFamilyMemberRunning) << "the help goes on either way";
    EXPECT_TRUE(member->IsHelping());
    // Expected to be 1 even though Help was given -1, in the jumping and the staying cases alike.
    EXPECT_FLOAT_EQ(member->posChangeVal, 1.0f);
    // A resting member is held by kFreezeAll; a helping one must have its position released or its
    // velocity could not move it.
    EXPECT_EQ(member->myRigidBody->constraints(), engine::RigidbodyConstraints::kFreezeRotation);
    const Vector3 after = member->transform()->position();
    if (c.isMoved) {
      // Ten units behind the orca, on the island's top.
      const Vector3 orca = scene.orca->transform()->position();
      EXPECT_NEAR(after.x, orca.x, 0.05f);
      EXPECT_NEAR(after.z, orca.z - 10.0f, 0.05f);
      // The block's centre at +0.5 plus half its height of 1 puts its top at kMinYPos + 1.
      EXPECT_NEAR(after.y, GameplayScene::kMinYPos + 1.0f, 0.05f);
    } else {
      EXPECT_LT(Vector3::Distance(after, before), 0.01f);
    }
  }
}

TEST_F(FamilyMemberTest, AMemberSlowsNearTheHelpingPointThenStopsAndHoldsTheCreature) {
  brine::Controller::UnlockFamilyMember(1);
  GameplayFamily::Member made;
  Enemy* creature = nullptr;
  const float y = GameplayFamily::RestingY();
  // The helping point of the "forward" side is one unit beyond the creature along its z.
  const Vector3 helpingPoint(40.0f, y, 41.0f);
  StartRun([&] {
    // Starts 25 units short of the helping point, well outside the slower zone, so full speed can
    // be measured first.
    made = AddMember(1, {40.0f, y, helpingPoint.z - 25.0f}, {40.0f, y, helpingPoint.z - 25.0f});
    creature = AddCreature(40.0f, 40.0f);
  });
  FamilyMember* member = made.member;
  // The member's velocity is its speed scaled by the physics step, so the expected value is scaled
  // too: a speed of 500 with a step of 0.02 s would give 10.
  const float fullSpeed = GameplayFamily::kSpeed * engine::Time::fixedDeltaTime();

  member->Help(1.0f, Vector3::forward, creature->transform());
  Step(2);
  EXPECT_NEAR(FlatSpeed(member->myRigidBody), fullSpeed, 0.05f);
  EXPECT_TRUE(made.animation->IsPlaying("swim"));

  // Waits until 9.5, half a unit inside the limit of 10, so the slower speed is measured clear of
  // the boundary.
  ASSERT_TRUE(
      StepUntil([&] { return Flat(member->transform()->position(), helpingPoint) < 9.5f; }));
  Step(2);
  EXPECT_EQ(member->state, MemberState::kFamilyMemberRunning);
  EXPECT_NEAR(FlatSpeed(member->myRigidBody), fullSpeed * 0.75f, 0.05f) << "closer than 10";

  ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberAttacking; }, 2.0));
  EXPECT_LT(Vector3::Distance(member->transform()->position(), helpingPoint),
            FamilyMember::kAttackDistance + 0.3f);
  // Together with the check above this leaves a band from 0.5 below to 0.3 above kAttackDistance,
  // room for the distance covered between two frames but not for swimming on to the point.
  EXPECT_GT(Vector3::Distance(member->transform()->position(), helpingPoint),
            FamilyMember::kAttackDistance - 0.5f)
      << "it stops as soon as it is within reach";
  Step(2);
  EXPECT_NEAR(FlatSpeed(member->myRigidBody), 0.0f, 1e-3f);
  EXPECT_TRUE(made.animation->IsPlaying("attack"));
  EXPECT_TRUE(creature->shouldStop) << "the creature is held";
  const Vector3 toCreature = creature->transform()->position() - member->transform()->position();
  // A dot product above 0.95 allows about 18 degrees between the heading and the direction to the
  // creature.
  EXPECT_GT(Vector3::Dot(member->transform()->forward(), toCreature.normalized()), 0.95f)
      << "faces the creature it holds";
}

// The damage of one physics step is a twentieth of the strength, cut to a whole number: 19 gives
// 0.95 and so 0, 20 gives 1, 60 gives 3. Twenty is therefore the lowest strength that hurts at
// all.
TEST_F(FamilyMemberTest, EachPhysicsStepBitesByStrengthTimesAFiftiethTruncated) {
  struct Case {
    int strength;
    int perStep;
  };
  for (const Case c : {Case{19, 0}, Case{20, 1}, Case{60, 3}}) {
    SCOPED_TRACE(c.strength);
    brine::Controller::UnlockFamilyMember(3);
    GameplayFamily::Member made;
    Enemy* creature = nullptr;
    const float y = GameplayFamily::RestingY();
    StartRun([&] {
      made = AddMember(3, {-40.0f, y, 38.0f}, {-40.0f, y, 38.0f});
      creature = AddCreature(-40.0f, 40.0f);
    });
    // Read at every bite; set after the run start, which may seed the stats.
    brine::Controller::SetStrength(c.strength);
    FamilyMember* member = made.member;
    member->Help(1.0f, Vector3::back, creature->transform());
    ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberAttacking; }));

    const int healthBefore = creature->health;
    // Added right after the health is read, with no frame between, so steps and damage cover the
    // same span. It sits on the orca only because that object is at hand.
    auto* counter = scene.orca->AddComponent<StepCounter>();
    StepSeconds(0.3);
    const int steps = counter->steps;
    // Without steps both sides of the next check would be 0 and it would pass without proving
    // anything.
    ASSERT_GT(steps, 10);
    EXPECT_EQ(healthBefore - creature->health, steps * c.perStep);

    if (c.perStep == 0) {
      // A longer span shows that the lost fraction is not saved up: 0.95 carried from step to step
      // would soon have cost health.
      StepSeconds(3.0);
      EXPECT_EQ(creature->health, healthBefore) << "0.95 truncates to no damage at all";
      EXPECT_EQ(member->state, MemberState::kFamilyMemberAttacking);
      // This creature never dies of the bites, so the checks after its death cannot apply.
      continue;
    }
    // Until the creature dies of it; then the member rests where it is, ready to help again.
    ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberIdle; }));
    EXPECT_EQ(creature->State(), Constants::EnemyState::kEnemyDead);
    const Vector3 restingAt = member->transform()->position();
    StepSeconds(1.0);
    EXPECT_LT(Flat(member->transform()->position(), restingAt), 0.05f) << "does not go home";
    // Idle and helping are separate: after the kill the member rests but still counts as helping.
    EXPECT_TRUE(member->IsHelping());
    // Built during the run instead of with the scene, as a second target for a member whose first
    // one is dead.
    Enemy* next = AddCreature(-60.0f, 60.0f);
    member->Help(1.0f, Vector3::left, next->transform());
    EXPECT_EQ(member->state, MemberState::kFamilyMemberRunning);
  }
}

TEST_F(FamilyMemberTest, AHelpEndsWhenTheCreatureVanishesOrDropsToZeroHealth) {
  enum class Ending { kDeactivated, kDestroyed, kZeroHealth };
  struct Case {
    const char* name;
    Ending ending;
    bool isHolding;
  };
  const Case cases[] = {
      {"deactivated on the way", Ending::kDeactivated, false},
      {"destroyed on the way", Ending::kDestroyed, false},
      {"killed by someone else on the way", Ending::kZeroHealth, false},
      {"deactivated while held", Ending::kDeactivated, true},
      {"destroyed while held", Ending::kDestroyed, true},
      {"killed by someone else while held", Ending::kZeroHealth, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brine::Controller::UnlockFamilyMember(4);
    GameplayFamily::Member made;
    Enemy* creature = nullptr;
    const float y = GameplayFamily::RestingY();
    // The creature is at z = 40. From 37 the member soon reaches it and holds it; from 0 it has 40
    // units to cover and is still running after 0.3 s.
    const float startZ = c.isHolding ? 37.0f : 0.0f;
    StartRun([&] {
      made = AddMember(4, {50.0f, y, startZ}, {50.0f, y, startZ});
      creature = AddCreature(50.0f, 40.0f);
    });
    // Bites that cannot kill, so only the ending under test ends the help.
    brine::Controller::SetStrength(1);
    FamilyMember* member = made.member;
    member->Help(1.0f, Vector3::right, creature->transform());
    if (c.isHolding) {
      ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberAttacking; }));
    } else {
      StepSeconds(0.3);
      ASSERT_EQ(member->state, MemberState::kFamilyMemberRunning);
    }

    switch (c.ending) {
      case Ending::kDeactivated:
        creature->gameObject()->SetActive(false);
        break;
      case Ending::kDestroyed:
        // The creature pointer must not be used from here on; the checks below read only the
        // member.
        engine::Object::Destroy(creature->gameObject());
        break;
      case Ending::kZeroHealth:
        // Written directly, without ApplyDamage or SetState, so the member has to notice the
        // health itself and not a change of the creature's state.
        creature->health = 0;
        break;
    }
    Step(3);
    EXPECT_EQ(member->state, MemberState::kFamilyMemberIdle);
    EXPECT_TRUE(made.animation->IsPlaying("idle"));
    EXPECT_EQ(member->myRigidBody->constraints(), engine::RigidbodyConstraints::kFreezeAll);
  }
}

TEST_F(FamilyMemberTest, AnObstacleAheadIsSidesteppedAwayFromItsSideAndTheRunResumesOnceClear) {
  GameplayFamily::Member made;
  const float y = GameplayFamily::RestingY();
  StartRun([&] {
    // Home lies 80 units straight ahead along z, so the way there keeps to x = -60 until something
    // is in front.
    made = AddMember(1, {-60.0f, y, 40.0f}, {-60.0f, y, 120.0f});
    // A trunk on the way home, a little right of the member's line.
    engine::GameObject* tree = engine::GameObject::Create("Tree");
    tree->SetTag("Tree");
    // With a radius of 1 the trunk covers x from -60.7 to -58.7. It blocks the line at -60, but
    // its centre is 0.3 to the right, which makes left the side to dodge to.
    tree->transform()->SetPosition({-59.7f, GameplayScene::kMinYPos + 1.0f, 60.0f});
    tree->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
  });
  FamilyMember* member = made.member;
  // Called while the member is still locked and idle, so it must change nothing; the bump below is
  // what starts the swim home.
  member->ReturnBack();
  EXPECT_EQ(member->state, MemberState::kFamilyMemberIdle) << "only a helping member returns";
  BumpOrcaInto(member);
  ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberRunningBack; }));
  // Taken before the obstacle is met, as the line the sidestep is measured from.
  const float lineX = member->transform()->position().x;

  ASSERT_TRUE(
      StepUntil([&] { return member->state == MemberState::kFamilyMemberChangingDirection; }, 5.0));
  // The interrupted state is kept here during the sidestep, and the run goes back to it once the
  // way is clear.
  EXPECT_EQ(member->prevState, MemberState::kFamilyMemberRunningBack);
  EXPECT_LT(member->transform()->position().x, lineX - 0.05f) << "to the left, away from it";
  ASSERT_TRUE(
      StepUntil([&] { return member->state == MemberState::kFamilyMemberRunningBack; }, 3.0));
}

TEST_F(FamilyMemberTest, ADeadCreatureAheadRestoresTheSavedStateAndAnIdleMemberStops) {
  GameplayFamily::Member made;
  Enemy* body = nullptr;
  const float y = GameplayFamily::RestingY();
  StartRun([&] {
    made = AddMember(1, {-60.0f, y, 40.0f}, {-60.0f, y, 120.0f});
    // Lies halfway between 40 and 80 on the path to the home at z = 120, so the member meets it
    // long before it could arrive.
    body = AddCreature(-60.0f, 60.0f);
    body->SetState(Constants::EnemyState::kEnemyDead);
    body->health = 0;
  });
  FamilyMember* member = made.member;
  BumpOrcaInto(member);
  ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberRunningBack; }));
  ASSERT_TRUE(StepUntil([&] { return member->state == MemberState::kFamilyMemberIdle; }, 5.0));
  // Reaching home also ends in idle, so the position is what tells the two endings apart.
  EXPECT_LT(member->transform()->position().z, 60.0f) << "stopped at the body, short of home";
  StepSeconds(1.0);
  EXPECT_NEAR(FlatSpeed(member->myRigidBody), 0.0f, 1e-3f) << "no idle member drifts on";
}

TEST_F(FamilyMemberTest, TheMemberNeverSinksBelowTheSeaAndItsModelTakesTheLandHeight) {
  brine::Controller::UnlockFamilyMember(1);
  GameplayFamily::Member made;
  const float y = GameplayFamily::RestingY();
  StartRun([&] { made = AddMember(1, {70.0f, y, 70.0f}, {70.0f, y, 70.0f}); });
  FamilyMember* member = made.member;
  // A waiting member is frozen in place; its position is released so that the body can rise and
  // fall in this test.
  member->myRigidBody->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
  // With gravity off, the height after the step comes from the member's own limit and not from
  // falling or landing.
  member->myRigidBody->SetUseGravity(false);
  member->transform()->SetPosition({70.0f, GameplayScene::kMinYPos - 8.0f, 70.0f});
  Step();
  EXPECT_GE(member->transform()->position().y, GameplayScene::kMinYPos - 1e-3f);

  // Onto a patch of land: the model rises to its land height.
  AddBlock("Terrain", {70.0f, GameplayScene::kMinYPos + 3.0f, 70.0f}, {8.0f, 1.0f, 8.0f});
  member->transform()->SetPosition({70.0f, GameplayScene::kMinYPos + 4.0f, 70.0f});
  member->myRigidBody->SetUseGravity(true);
  // Only the target height switches here. The model's own height is checked a second later, which
  // gives it time to get there.
  ASSERT_TRUE(StepUntil([&] { return member->targetYPos == member->terrainModelYPos; }, 3.0));
  StepSeconds(1.0);
  EXPECT_NEAR(member->model->transform()->localPosition().y, member->terrainModelYPos, 0.01f);
}

// A member waiting on the water does not move: its ground is cast for once, not every frame,
// and it stays level as before.
TEST_F(FamilyMemberTest, AWaitingMemberCastsForItsGroundOnce) {
  GameplayFamily::Member locked;
  StartRun([&] {
    locked = AddMember(1, {40.0f, GameplayFamily::RestingY(), 40.0f});
    // The member stays locked, so nothing turns it to the orca's heading, and a rotation other
    // than identity would show it being rewritten.
    locked.member->transform()->SetEulerAngles({0.0f, 70.0f, 0.0f});
  });
  FamilyMember* member = locked.member;
  // Read after the run has started, when the first cast is already counted, so the two seconds
  // below must add none.
  const int casts = member->groundProbe().castCount();
  const engine::Quaternion rotation = member->transform()->rotation();
  StepSeconds(2.0);
  EXPECT_EQ(member->groundProbe().castCount(), casts);
  EXPECT_EQ(member->transform()->rotation(), rotation);
}

}  // namespace
