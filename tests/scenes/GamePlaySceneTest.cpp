// Scenario tests of the real gameplay scene: it builds headless without complaints, holds the
// objects, tags, names and layers the game code looks up, and its world holds together (the
// orca rests on the water, rays from the drop height find water or land, the camera sees the
// orca), the same seed plays the same, and a desktop run starts on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "camera/BrineCamera.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCreatorPlace.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredFieldAudit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateHash.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"
#include "scenes/BattlePlaces.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/FamilyRig.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/SeaWorld.h"
#include "scenes/SpawnerRig.h"
#include "support/AssertCatcher.h"

namespace brine {
namespace {

using engine::GameObject;
using engine::Vector3;
using EnemyType = Constants::EnemyType;
using GameState = Constants::GameState;
using GameType = Constants::GameType;

// Rays start at this height and look straight down, so anything a test wants to find must lie
// below it.
constexpr float kDropHeight = 200.0f;

// The tag of whatever a ray straight down from the drop height meets first, or "" for nothing.
std::string TagBelow(float x, float z, Vector3* point = nullptr) {
  engine::RaycastHit hit;
  // A miss returns before point is written, so the caller's vector keeps whatever it held. Check
  // the tag before trusting the point.
  if (!engine::Physics::Raycast(Vector3(x, kDropHeight, z), Vector3(0.0f, -1.0f, 0.0f), &hit)) {
    return "";
  }
  if (point != nullptr) *point = hit.point;
  return hit.collider->gameObject()->tag();
}

// Adds nothing of its own; the class gives these tests their own suite name. LoadGameplay and the
// step helpers come from the fixture, and built holds the pointers to the rigs of the scene loaded
// last.
class GamePlaySceneTest : public brine_test::RealGameplaySceneFixture {};

TEST_F(GamePlaySceneTest, RegisterScenesMakesTheRealSceneLoadable) {
  // An empty builder goes in first under the same scene name, so the test can tell replacing from
  // adding. If RegisterScenes left this one in place, the load would produce a scene without a
  // Player.
  engine::SceneManager::RegisterScene(kGameplaySceneName, [] {});
  RegisterScenes();
  LoadGameplay(GameType::kGameTypeNormal);
  GameObject* orca = GameObject::FindWithTag("Player");
  ASSERT_NE(orca, nullptr) << "RegisterScenes left the empty builder in place";
  EXPECT_NE(orca->GetComponent<BrinePlayer>(), nullptr);
  EXPECT_NE(GameController::SharedController(), nullptr);
}

TEST_F(GamePlaySceneTest, EveryGameTypeStartsWithoutAComplaintInTheLog) {
  const GameType types[] = {GameType::kGameTypeNormal, GameType::kGameTypeBattles,
                            GameType::kGameTypeAdventures};
  for (GameType type : types) {
    SCOPED_TRACE(static_cast<int>(type));
    // Cleared before the load, not after it, so that complaints made while building count too, and
    // those of the previous game type are not blamed on this one.
    engine::Log::ClearCaptured();
    // The menu always names the battle's kind; a battle of no kind is a complaint of its own.
    Controller::battleType = EnemyType::kEnemyShark;
    LoadGameplay(type);
    // Past the loading panel, the camera's enabling and its starting move.
    StepSeconds(4.0);
    for (const std::string& line : engine::Log::Captured()) {
      // The configuration and ads facades report their first start; anything else is a
      // complaint about the scene.
      const bool isFacadeStart =
          line.starts_with("RemoteConfig - ") || line.starts_with("AdsManager - ");
      EXPECT_TRUE(isFacadeStart) << line;
    }
  }
}

TEST_F(GamePlaySceneTest, EveryGameTypeWiresEveryRequiredField) {
  for (GameType type :
       {GameType::kGameTypeNormal, GameType::kGameTypeBattles, GameType::kGameTypeAdventures}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Set before the load because the setting is static and outlives scenes; without it the
    // battles pass would depend on what ran earlier.
    Controller::battleType = EnemyType::kEnemyShark;
    // The load itself fails an assertion on a gap; the audit names what is read.
    LoadGameplay(type);
    for (const engine::MissingField& gap :
         engine::RequiredFieldAudit::Run(engine::Engine::Current().activeScene())) {
      ADD_FAILURE() << gap.Describe();
    }
  }
}

// As if a rig had lost one of its lines: the controller's, or one of a swimmer's.
TEST_F(GamePlaySceneTest, ABuilderThatForgetsAWireIsCaughtWhenTheSceneIsBuilt) {
  using Forget = std::function<void(GamePlaySceneBuilder&)>;
  // Each row breaks one wire and gives the exact text the log must then hold. The text contains
  // the object's path and the field's name, so renaming either means changing the row. Indices
  // count from zero while names count from one: members[0] is FamilyMember1, places[0] is
  // BattlePlace1, and templates[6] is the shark, whose type value is 7.
  const struct {
    Forget forget;
    const char* gap;
  } cases[] = {
      {[](GamePlaySceneBuilder& b) { b.controller->helpLabel = nullptr; },
       "'GameController': brine::GameController.helpLabel is not set"},
      {[](GamePlaySceneBuilder& b) { b.orca.player->model = nullptr; },
       "'Orca': brine::BrinePlayer.model is not set"},
      {[](GamePlaySceneBuilder& b) { b.spawner.templates[6]->energyBar = nullptr; },
       "'EnemyGenerator/EnemyTemplates/shark': brine::Enemy.energyBar is not set"},
      {[](GamePlaySceneBuilder& b) { b.family.members[0].member->homeTransform = nullptr; },
       "'FamilyMember1': brine::FamilyMember.homeTransform is not set"},
      {[](GamePlaySceneBuilder& b) {
         b.battle.places[0].root->GetComponent<EnemyCreatorPlace>()->smallEnemies.clear();
       },
       "'BattlePlace1': brine::EnemyCreatorPlace.smallEnemies is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    // Swaps in a builder that makes the full scene and then cuts one wire, so the gap exists
    // before the scene's own check looks at it. Holding c by reference works because the load
    // below runs while the table is still alive.
    engine::SceneManager::RegisterScene(kGameplaySceneName, [this, &c] {
      built = GamePlaySceneBuilder::Build();
      c.forget(built);
    });
    engine::Log::ClearCaptured();
    // Must exist before the load, since the load is what fails the assertion. Exactly one failure
    // is expected: zero would mean the gap went unnoticed, and more would mean that one cut wire
    // broke something else as well.
    engine_test::AssertCatcher caught;
    LoadGameplay(GameType::kGameTypeNormal);
    EXPECT_EQ(caught.failures(), 1);
    EXPECT_TRUE(engine::Log::CapturedContains(
        std::string("Scene 'GamePlayScene' was built with a required field unset: ") + c.gap));
  }
}

TEST_F(GamePlaySceneTest, ObjectsCarryTheTagsNamesAndLayersTheGameLooksUp) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(built.world.water->tag(), "Water");
  EXPECT_EQ(built.world.terrain->tag(), "Terrain");
  EXPECT_TRUE(built.world.terrain->activeSelf()) << "the run controller activates the terrain";
  // Without this an empty list would pass everything below: the loop would check nothing, and the
  // later count would compare zero with zero.
  ASSERT_FALSE(built.world.trees.empty());
  for (GameObject* tree : built.world.trees) {
    EXPECT_EQ(tree->tag(), "Tree");
    EXPECT_EQ(tree->layer(), SeaWorld::kTreeLayer);
    EXPECT_TRUE(SeaWorld::IsLand(tree->transform()->position().x, tree->transform()->position().z))
        << tree->name() << " stands in the sea";
  }
  // Compares the tagged objects with the builder's own list, so a tagged tree that the list does
  // not know about fails here.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Tree").size(), built.world.trees.size());
  // enemyLayer is a bit mask, while an object's layer is an index, hence the shift: an index of 3
  // would give a mask of 8.
  EXPECT_EQ(built.orca.player->enemyLayer, 1 << CreatureTemplates::kCreatureLayer);
  EXPECT_EQ(engine::Camera::main()->gameObject(), built.orca.mainCamera);
  EXPECT_EQ(built.orca.player->familyMembers.size(), 4u);
}

// The mixed places of a wild run: the six bosses to find.
TEST_F(GamePlaySceneTest, SixBossesAreFoundByTheirExactNames) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  const struct {
    const char* name;
    EnemyType type;
  } bosses[] = {
      {"dolphin_Big", EnemyType::kEnemyDolphin},   {"SEAGULLBig", EnemyType::kEnemySeaGull},
      {"stingray_Big", EnemyType::kEnemyStingray}, {"shark_Big", EnemyType::kEnemyShark},
      {"octopus_Big", EnemyType::kEnemyOctopus},   {"turtle_anim_fbxBig", EnemyType::kEnemyTurtle},
  };
  // Each boss is looked up by name and then checked for the type, tag and layer that go with it.
  // The null checks are assertions because the lines after them use the pointers.
  for (const auto& boss : bosses) {
    SCOPED_TRACE(boss.name);
    GameObject* object = GameObject::Find(boss.name);
    ASSERT_NE(object, nullptr);
    auto* enemy = object->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->type, boss.type);
    EXPECT_EQ(object->tag(), Constants::EnemyTag(boss.type));
    EXPECT_EQ(object->layer(), CreatureTemplates::kCreatureLayer);
    EXPECT_TRUE(object->GetComponent<engine::Rigidbody>()->isKinematic())
        << "a trigger creature waits kinematic for its volume";
    // Bosses are visibly larger than their kind's ordinary template.
    const Vector3 bossSize = object->GetComponent<engine::BoxCollider>()->size();
    // Templates are stored in type order starting from value 1, so the index is the type minus
    // one: the shark, type 7, is templates[6]. NineTemplatesInTypeOrderWithTheSpawnerCounts guards
    // that order.
    const Vector3 kindSize = built.spawner.templates[static_cast<size_t>(boss.type) - 1]
                                 ->GetComponent<engine::BoxCollider>()
                                 ->size();
    EXPECT_GT(bossSize.z, kindSize.z * 2.0f);
  }
  // No other object carries a boss's name, so only a boss's death can set a boss mark.
  std::multiset<std::string> names;
  // The names go into a multiset because a plain set would merge duplicates and hide the very case
  // looked for. The walk takes in inactive objects as well, so a template or pooled creature with
  // a boss's name would be caught.
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    names.insert(object->name());
  }
  for (const auto& boss : bosses) EXPECT_EQ(names.count(boss.name), 1u) << boss.name;
}

// Every creature of the loaded scene that is out in the sea (templates and the pool wait
// inactive).
std::vector<Enemy*> CreaturesAtSea() {
  std::vector<Enemy*> creatures;
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    // activeInHierarchy also rules out creatures that are active themselves but sit under an
    // inactive parent. Objects marked for destruction can still be in the scene's list, so they
    // are skipped separately.
    if (!object->activeInHierarchy() || object->isMarkedForDestroy()) continue;
    for (Enemy* enemy : object->GetComponents<Enemy>()) creatures.push_back(enemy);
  }
  return creatures;
}

// The same six names as in SixBossesAreFoundByTheirExactNames; keep the two lists in step. The
// battle tests use this one to check that bosses are absent too, so a name left out here would go
// unchecked there.
const char* const kBossNames[] = {"dolphin_Big", "SEAGULLBig",  "stingray_Big",
                                  "shark_Big",   "octopus_Big", "turtle_anim_fbxBig"};

// The battles panel offers nine kinds: each must be fought against that kind, with its boss
// where it has one, and the counter must name it.
TEST_F(GamePlaySceneTest, EveryBattleKindLaysOutOpponentsOfThatKindOnly) {
  // A null boss marks a kind without one, and then none of the six boss names may be found in the
  // scene. The counter text is compared in full, including the target of three.
  const struct {
    EnemyType kind;
    const char* boss;
    const char* counter;
  } cases[] = {
      {EnemyType::kEnemyClownFish, nullptr, "Clown fish battle: 0/3"},
      {EnemyType::kEnemyPufferFish, nullptr, "Puffer fish battle: 0/3"},
      {EnemyType::kEnemySeaHorse, nullptr, "Sea horse battle: 0/3"},
      {EnemyType::kEnemyOctopus, "octopus_Big", "Octopus battle: 0/3"},
      {EnemyType::kEnemyStingray, "stingray_Big", "Stingray battle: 0/3"},
      {EnemyType::kEnemySeaGull, "SEAGULLBig", "Sea gull battle: 0/3"},
      {EnemyType::kEnemyShark, "shark_Big", "Shark battle: 0/3"},
      {EnemyType::kEnemyTurtle, "turtle_anim_fbxBig", "Turtle battle: 0/3"},
      {EnemyType::kEnemyDolphin, "dolphin_Big", "Dolphin battle: 0/3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    engine::Log::ClearCaptured();
    Controller::battleType = c.kind;
    LoadGameplay(GameType::kGameTypeBattles);
    StepSeconds(2.0);
    int small = 0;
    for (Enemy* enemy : CreaturesAtSea()) {
      EXPECT_EQ(enemy->type, c.kind) << enemy->gameObject()->name();
      EXPECT_TRUE(enemy->isColliderTriggerEnemy) << "a battle has no pooled creatures";
      // Guards are recognised by their name and counted apart from the boss, so the battle must be
      // winnable from its small opponents alone.
      if (enemy->gameObject()->name().find("_Guard") != std::string::npos) ++small;
    }
    EXPECT_GE(small, Controller::battleEnemyCount) << "too few to win the battle";
    for (const char* boss : kBossNames) {
      // The null check has to come first, since a std::string must not be compared with a null
      // pointer. Wrapping one side in std::string compares the letters; two bare char pointers
      // would compare addresses.
      const bool isThisKindsBoss = c.boss != nullptr && std::string(boss) == c.boss;
      EXPECT_EQ(GameObject::Find(boss) != nullptr, isThisKindsBoss) << boss;
    }
    ASSERT_TRUE(built.ui.battleLabel->gameObject()->activeInHierarchy());
    EXPECT_EQ(built.ui.battleLabel->text, c.counter);
    EXPECT_FALSE(engine::Log::CapturedContains("BattlePlaces"));
  }
}

TEST_F(GamePlaySceneTest, BattleCounterShowsRewardedKillsOutOfThreeAndOnlyInBattles) {
  LoadGameplay(GameType::kGameTypeNormal);
  StepSeconds(1.5);
  EXPECT_FALSE(built.ui.battleLabel->gameObject()->activeInHierarchy()) << "shown in a wild run";

  Controller::battleType = EnemyType::kEnemyStingray;
  LoadGameplay(GameType::kGameTypeBattles);
  ASSERT_TRUE(StepUntilRunStarted());
  std::vector<Enemy*> opponents = CreaturesAtSea();
  // Three kills win the battle, and a fourth opponent is needed to show that the counter stops at
  // its target.
  ASSERT_GE(opponents.size(), 4u);
  const char* expected[] = {"Stingray battle: 1/3", "Stingray battle: 2/3", "Stingray battle: 3/3",
                            "Stingray battle: 3/3"};
  // The list was taken once, before the first kill, so each pass strikes a different creature. The
  // passes read 1/3, 2/3 and 3/3, and the fourth kill must leave 3/3 standing instead of moving on
  // to 4/3.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(opponents[static_cast<size_t>(i)]->ApplyDamage(100000));
    Step();
    EXPECT_EQ(built.ui.battleLabel->text, expected[i]);
  }
  EXPECT_EQ(built.ui.gameOverLabel->text, "You Won!");

  // A battle of no kind (a broken setting) still has opponents, and says so.
  engine::Log::ClearCaptured();
  // kEnemyNone has the value 0, which is the number the log line quotes. With no kind to go by,
  // the scene is expected to lay out all six bosses, and the counter drops the kind's name.
  Controller::battleType = EnemyType::kEnemyNone;
  LoadGameplay(GameType::kGameTypeBattles);
  Step();
  EXPECT_TRUE(engine::Log::CapturedContains("battle type 0 is no creature kind"));
  for (const char* boss : kBossNames) EXPECT_NE(GameObject::Find(boss), nullptr) << boss;
  EXPECT_EQ(built.ui.battleLabel->text, "Battle: 0/3");
}

// The orca starts facing +z. Whatever bites (predator guards, bosses) must wake beyond the
// straight line ahead, so a new player holding the stick forward is not ambushed by the scene.
TEST_F(GamePlaySceneTest, NothingThatBitesWaitsOnTheLineAheadOfTheStart) {
  std::vector<BattlePlaces::Layout> layouts = BattlePlaces::Layouts();
  layouts.push_back(BattlePlaces::StarterShoal());
  // Type values 1 to 9 are the nine kinds, 0 being none. A tenth kind would need this bound
  // raised, or its battle places would escape the check.
  for (int kind = 1; kind <= 9; ++kind) {
    for (const auto& layout : BattlePlaces::BattleLayouts(static_cast<EnemyType>(kind))) {
      layouts.push_back(layout);
    }
  }
  const Vector3 start = SeaWorld::kCentre;
  // Works on the layout data alone, without loading a scene, so it covers every battle kind
  // cheaply. The played run further down then checks the wild places for real.
  for (const BattlePlaces::Layout& layout : layouts) {
    const Vector3 offset = layout.centre - start;
    // Distance to the half line from the start along +z.
    const float clearance = offset.z > 0.0f ? std::fabs(offset.x) : std::hypot(offset.x, offset.z);
    // The farthest distance from the place's centre at which it might bite. A kind that attacks
    // gives its small trigger's radius plus the ring's radius, and a boss raises this to at least
    // the big trigger's radius. Harmless kinds without a boss stay at 0 and skip the clearance
    // check, though not the check for land.
    float wake = 0.0f;
    if (CreatureTemplates::ValuesOf(layout.type).canAttack) {
      wake = BattlePlaces::SmallTriggerRadius(layout.type) + BattlePlaces::kSmallRingRadius;
    }
    if (layout.bossName != nullptr) wake = std::max(wake, BattlePlaces::kBigTriggerRadius);
    SCOPED_TRACE(std::to_string(static_cast<int>(layout.type)) + " at " +
                 std::to_string(layout.centre.x) + ", " + std::to_string(layout.centre.z));
    // Prey wakes no fight: the starter shoal lies on the line itself.
    if (wake > 0.0f) {
      EXPECT_GT(clearance, wake);
    }
    EXPECT_FALSE(SeaWorld::IsLand(layout.centre.x, layout.centre.z));
  }

  // And in play: 45 s at full speed straight ahead, once the camera hands over, wake none of
  // the wild run's places that bite. The starter shoal lies ahead on purpose, prey only.
  LoadGameplay(GameType::kGameTypeNormal);
  // The key goes down at step 300, five seconds in at sixty steps a second, and is not released.
  // That leaves 45 of the 50 seconds for swimming.
  input().PressKey(300, engine::KeyCode::W);
  StepSeconds(50.0);
  // Guards against an empty success: an orca that stayed at the start would leave the triggers
  // untouched as well.
  EXPECT_GT(built.orca.orca->transform()->position().z - start.z, 300.0f) << "never swam ahead";
  for (const BattlePlaces::Place& place : built.battle.places) {
    SCOPED_TRACE(place.root->name());
    // A place counts as biting if it has a boss or at least one small enemy that can attack. The
    // rest are passed over, because the starter shoal is meant to be met.
    const bool bites = place.bigEnemy != nullptr ||
                       std::any_of(place.smallEnemies.begin(), place.smallEnemies.end(),
                                   [](const Enemy* enemy) { return enemy->canAttack; });
    if (!bites) continue;
    // Either trigger may be missing from a place, hence the null check. A trigger's collider being
    // still enabled is taken as the sign that it has not fired.
    for (GameObject* trigger : {place.smallTrigger, place.bigTrigger}) {
      if (trigger == nullptr) continue;
      EXPECT_TRUE(trigger->GetComponent<engine::SphereCollider>()->enabled()) << "it fired";
    }
  }
}

TEST_F(GamePlaySceneTest, NineTemplatesInTypeOrderWithTheSpawnerCounts) {
  LoadGameplay(GameType::kGameTypeNormal);
  ASSERT_EQ(built.spawner.templates.size(), 9u);
  for (size_t i = 0; i < built.spawner.templates.size(); ++i) {
    Enemy* enemy = built.spawner.templates[i];
    SCOPED_TRACE(enemy->gameObject()->name());
    EXPECT_EQ(static_cast<size_t>(enemy->type), i + 1) << "placement matches kinds by index";
    EXPECT_EQ(enemy->gameObject()->tag(), Constants::EnemyTag(enemy->type));
    EXPECT_FALSE(enemy->gameObject()->activeSelf()) << "a template must not swim itself";
    EXPECT_GT(enemy->maxHealth, 0);
    EXPECT_GT(enemy->rewardValue, 0);
    // Damage and the ability to attack are set in different places, so they are compared both
    // ways: a predator must do damage, and a harmless kind must have none.
    const bool isPredator = CreatureTemplates::ValuesOf(enemy->type).canAttack;
    EXPECT_EQ(enemy->damageValue > 0, isPredator) << "only predators bite";
    auto* model = enemy->gameObject()->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
  }
  // Only the sum is pinned, so moving a creature from one kind to another passes, while adding one
  // fails until the draw is adjusted too. The ninth count, the dolphins', stays outside the sum.
  int32_t firstEight = 0;
  for (size_t i = 0; i < 8; ++i) firstEight += SpawnerRig::kPoolCounts[i];
  EXPECT_EQ(firstEight, 34) << "the draw's bands end at 34";
  EXPECT_GT(SpawnerRig::kPoolCounts[8], 0) << "some dolphins";
}

TEST_F(GamePlaySceneTest, LockedFamilyMembersWaitOnOpenWaterAndHomesAreAtSea) {
  LoadGameplay(GameType::kGameTypeNormal);
  StepSeconds(3.0);
  ASSERT_EQ(built.family.members.size(), 4u);
  for (size_t i = 0; i < built.family.members.size(); ++i) {
    const FamilyRig::Member& entry = built.family.members[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(entry.member->familyNumber, static_cast<int32_t>(i) + 1);
    EXPECT_FALSE(entry.member->CanHelp()) << "a fresh store has found nobody";
    const Vector3 position = entry.member->transform()->position();
    EXPECT_NEAR(position.x, entry.startingPlace.x, 0.05f);
    EXPECT_NEAR(position.z, entry.startingPlace.z, 0.05f);
    EXPECT_NEAR(position.y, SeaWorld::kMinYPos, 0.05f) << "not resting on the surface";
    const Vector3 home = entry.home->position();
    // Asks twice on purpose: IsLand answers from the map's own data, and the ray from the
    // colliders in the scene. A home is good only if both agree.
    EXPECT_FALSE(SeaWorld::IsLand(home.x, home.z));
    EXPECT_EQ(TagBelow(home.x, home.z), "Water");
  }
}

TEST_F(GamePlaySceneTest, FoundFamilyMemberStartsTheRunAtItsHomeSpot) {
  Controller::Init();
  // Unlocking comes before the load so that the run begins with the member already found. Member
  // numbers start at 1, so number 3 is members[2] and the third home spot. members[1], still
  // locked, serves as the contrast at the end.
  Controller::UnlockFamilyMember(3);
  LoadGameplay(GameType::kGameTypeNormal);
  StepSeconds(2.0);
  const FamilyRig::Member& found = built.family.members[2];
  EXPECT_TRUE(found.member->CanHelp());
  const Vector3 position = found.member->transform()->position();
  const Vector3 home = FamilyRig::HomeSpots()[2];
  EXPECT_NEAR(position.x, home.x, 0.05f);
  EXPECT_NEAR(position.z, home.z, 0.05f);
  EXPECT_NEAR(position.y, SeaWorld::kMinYPos, 0.05f);
  const Vector3 waiting = built.family.members[1].member->transform()->position();
  EXPECT_NEAR(waiting.z, FamilyRig::StartingPlaces()[1].z, 0.05f) << "a locked one stays put";
}

TEST_F(GamePlaySceneTest, TheSeaCoversAtLeastASquareKilometre) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  const engine::Bounds water = built.world.water->GetComponent<engine::Collider>()->bounds();
  // One world unit is taken as a metre, so a square kilometre is 1000 by 1000, or 1.0e6.
  EXPECT_GE(water.size().x * water.size().z, 1.0e6f);
  EXPECT_NEAR(water.max().y, SeaWorld::kMinYPos, 1e-3f) << "the surface is at minYPos";
  EXPECT_FLOAT_EQ(built.controller->minYPos, SeaWorld::kMinYPos);
  // The controller's upper limits must stay within the water's extent, or its area would reach
  // past the edge of the sea. The lower limits are not covered here.
  EXPECT_LE(built.controller->maxTerrainXPos, water.max().x);
  EXPECT_LE(built.controller->maxTerrainZPos, water.max().z);
}

TEST_F(GamePlaySceneTest, RaysFromTheDropHeightFindWaterOverTheSeaAndTerrainOverIslands) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  Vector3 point;
  // Probes 40 units ahead of the centre because the orca starts at the centre itself, and TagBelow
  // reports the first thing the ray meets.
  EXPECT_EQ(TagBelow(SeaWorld::kCentre.x, SeaWorld::kCentre.z + 40.0f, &point), "Water");
  EXPECT_NEAR(point.y, SeaWorld::kMinYPos, 1e-3f);
  for (const SeaWorld::Island& island : SeaWorld::Islands()) {
    SCOPED_TRACE(std::to_string(island.x) + ", " + std::to_string(island.z));
    // Off the island's middle, between the trees' spiral and the beach.
    const float x = island.x + island.radius * 0.55f;
    // Confirms that the sample really is on land before the ray is judged, so a failure below
    // points at the colliders and not at a badly chosen spot. With a radius of 40 the land sample
    // lies 22 from the middle and the water sample 45.
    ASSERT_TRUE(SeaWorld::IsLand(x, island.z));
    EXPECT_EQ(TagBelow(x, island.z, &point), "Terrain");
    EXPECT_GT(point.y, SeaWorld::kMinYPos);
    EXPECT_EQ(TagBelow(island.x + island.radius + 5.0f, island.z), "Water");
  }
  for (const BattlePlaces::Layout& layout : BattlePlaces::Layouts()) {
    EXPECT_FALSE(SeaWorld::IsLand(layout.centre.x, layout.centre.z)) << layout.bossName;
  }
}

TEST_F(GamePlaySceneTest, OrcaRestsOnTheWaterAtMinYPos) {
  LoadGameplay(GameType::kGameTypeNormal);
  StepSeconds(4.0);
  const Vector3 position = built.orca.orca->transform()->position();
  EXPECT_NEAR(position.y, SeaWorld::kMinYPos, 0.05f);
  EXPECT_NEAR(position.x, SeaWorld::kCentre.x, 0.05f);
  EXPECT_NEAR(position.z, SeaWorld::kCentre.z, 0.05f);
  // Being at the right height is not enough, since a bobbing or sinking orca could be there for a
  // moment. Near-zero speed shows that it has come to rest.
  EXPECT_LT(built.orca.orca->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(built.orca.player->isInWater);
}

TEST_F(GamePlaySceneTest, CameraSeesTheOrcaBeforeAndAfterItsStartingMove) {
  LoadGameplay(GameType::kGameTypeNormal);
  Step();
  auto* orcaModel = built.orca.model->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(orcaModel->isVisible());
  StepSeconds(8.0);
  // Proves that eight seconds outlast the starting move; otherwise the second visibility check
  // might still be looking at the move itself.
  EXPECT_TRUE(built.orca.player->isCameraRotationComplete) << "the starting move never ended";
  EXPECT_TRUE(orcaModel->isVisible());
  EXPECT_TRUE(built.world.water->GetComponent<engine::MeshRenderer>()->isVisible());
}

TEST_F(GamePlaySceneTest, DesktopRunStartsOneSecondAfterLoad) {
  LoadGameplay(GameType::kGameTypeNormal);
  // The two steps bracket the start: at 0.9 s the run must still be waiting, and at 1.1 s it must
  // be going. A changed delay fails one side or the other.
  StepSeconds(0.9);
  EXPECT_EQ(built.controller->state, GameState::kGameStateNotStarted);
  EXPECT_TRUE(built.ui.loadingPanel->activeSelf());
  StepSeconds(0.2);
  EXPECT_EQ(built.controller->state, GameState::kGameStateStarted);
  EXPECT_FALSE(built.ui.loadingPanel->activeSelf());
  EXPECT_TRUE(built.ui.joystickObject->activeSelf());
}

TEST_F(GamePlaySceneTest, ScreenButtonsReachTheClickHandler) {
  LoadGameplay(GameType::kGameTypeNormal);
  ASSERT_TRUE(StepUntilRunStarted());
  for (engine::Button* button : built.ui.buttons) {
    // Exactly one handler per button: none would leave the button dead, and two would act twice on
    // a single click.
    EXPECT_EQ(button->onClickCount(), 1) << button->gameObject()->name();
  }
  EXPECT_EQ(built.ui.joystick->receiver.get(), built.controllerObject);
  // Goes through the real buttons instead of calling the controller, so the wiring is tested along
  // with the change of state. Resume is found by name under the pause panel.
  ASSERT_TRUE(built.ui.pauseButton->Click());
  EXPECT_EQ(built.controller->state, GameState::kGameStatePaused);
  GameObject* resume = built.ui.pausePanel->transform()->Find("ResumeButton")->gameObject();
  ASSERT_TRUE(resume->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(built.controller->state, GameState::kGameStateStarted);
}

TEST_F(GamePlaySceneTest, SameSeedBuildsAndPlaysTheSameScene) {
  auto play = [this](uint64_t seed) {
    // Seeded before the load so that random draws made while building the scene repeat as well as
    // those made in play.
    engine::Random::InitState(seed);
    LoadGameplay(GameType::kGameTypeNormal);
    // Swim forward and turn for a while once the camera hands over control.
    engine::ScriptedInput& script = input();
    // At sixty steps a second W is held from 4 s to 11 s and D from 8 s to 9 s, so the last of the
    // twelve seconds runs without input.
    script.PressKey(240, engine::KeyCode::W);
    script.PressKey(480, engine::KeyCode::D);
    script.ReleaseKey(540, engine::KeyCode::D);
    script.ReleaseKey(660, engine::KeyCode::W);
    StepSeconds(12.0);
    return engine::StateHash::OfWorld();
  };
  const uint64_t first = play(7);
  // Copied out now, because the restart does away with the scene that built points into.
  const Vector3 swum = built.orca.orca->transform()->position();
  RestartEngine();
  // Called by hand, since the test framework runs SetUp once per test and the restarted engine
  // needs the same preparation as the first.
  SetUp();
  EXPECT_EQ(play(7), first);
  // Two runs in which nothing moved could also give equal hashes, so the orca must have covered
  // real distance for the match to mean anything.
  EXPECT_GT((swum - SeaWorld::kCentre).magnitude(), 10.0f) << "the orca never swam";
}

}  // namespace
}  // namespace brine
