/*
 * Checks how creatures come into play and leave it: the spawner's pool and its batches, the choice
 * of a kind, the hand-back of dead bodies, the volumes that wake placed guards, and the camera
 * distances that decide what is seen. Pool tests give the spawner its templates while the scene
 * loads, wait until it generates, and often cancel its timer so that only direct calls place
 * anything. Trigger tests add a battle place to the scene in the same loading step. The spawner's
 * list and its running total are separate records, and many checks compare the two.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemies/CameraCulling.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCreatorPlace.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyScenario.h"
#include "enemies/EnemyTrigger.h"
#include "gameplay/GameController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/Camera.h"
#include "player/BrinePlayer.h"

namespace {

using brine::Constants;
using brine::Enemy;
using brine::EnemyGenerator;
using brine_test::CreatureSpec;
using brine_test::GameplayCreatures;
using engine::Vector3;
using EnemyState = Constants::EnemyState;
using EnemyType = Constants::EnemyType;
using GameType = Constants::GameType;

// Entry i is the count for kind number i + 1. The counts add up to 38, four of them dolphins,
// which leaves the 34 that the population limit counts.
constexpr int kSceneCounts[9] = {8, 6, 4, 3, 3, 4, 3, 3, 4};

class EnemySpawningTest : public brine_test::EnemyScenario {
 protected:
  // The run's spawner gets templates and counts before the run starts it.
  void StartWithPool(GameType type, const int (&counts)[9]) {
    // The function runs while the scene loads, so the templates are in place before the spawner
    // starts. It holds the counts by reference, so the array has to outlive any load of this
    // scene.
    StartRun(type, [this, &counts] {
      GameplayCreatures::GiveTemplates(*scene.enemyGenerator, counts);
      scene.enemyGenerator->placementDifference = 40.0f;
    });
    // The orca starts the spawner once the camera's starting move is over.
    ASSERT_TRUE(StepUntil([this] { return generator().isGenerating; }));
  }

  // Looked up through the scene on each call, because a new run replaces the spawner and a kept
  // reference would go stale.
  EnemyGenerator& generator() { return *scene.enemyGenerator; }

  // Collects whatever is not free, so a dead body that has not been handed back still counts as
  // placed. Empty list entries are skipped.
  std::vector<Enemy*> Placed() {
    std::vector<Enemy*> placed;
    for (const auto& enemy : generator().enemyList) {
      if (enemy && !enemy->IsFree()) placed.push_back(enemy.get());
    }
    return placed;
  }
};

TEST_F(EnemySpawningTest, AFreeRoamingRunPoolsEveryKindAndPlacesAFirstBatchOnTheWater) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  EXPECT_EQ(generator().maxEnemies, 34) << "dolphins are not counted";
  ASSERT_EQ(generator().enemyList.size(), 38u);
  // Ten slots for nine kinds, because kind numbers start at 1; slot 0 stays unused.
  int perKind[10] = {};
  for (const auto& enemy : generator().enemyList) {
    ++perKind[static_cast<int>(enemy->type)];
    EXPECT_EQ(enemy->transform()->parent(), generator().enemyPool.get());
  }
  for (int i = 0; i < 9; ++i) EXPECT_EQ(perKind[i + 1], kSceneCounts[i]) << "kind " << i + 1;
  EXPECT_EQ(generator().enemyPool->parent(), nullptr) << "the pool is detached at the start";

  const std::vector<Enemy*> placed = Placed();
  EXPECT_GE(generator().totalEnemies, 3);
  EXPECT_LE(generator().totalEnemies, 5);
  // The running total has to agree with the creatures actually out of the pool; later placements
  // are limited by the total, not by a count of the list.
  EXPECT_EQ(static_cast<int>(placed.size()), generator().totalEnemies);
  for (Enemy* enemy : placed) {
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
    EXPECT_NE(enemy->State(), EnemyState::kEnemyFree);
    EXPECT_LT(enemy->transform()->position().y, 60.0f) << "dropped onto the water";
  }
  EXPECT_TRUE(generator().IsInvoking("PlaceRegularEnemies"));
}

TEST_F(EnemySpawningTest, BatchesAreThreeToFiveWithSixFreePlacesAndOneBehindTheOrcaWithFive) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  // Stops the timed placement, so the batches below come from the direct calls alone.
  generator().CancelInvoke();
  std::set<int> sizes;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (Enemy* enemy : Placed()) enemy->Reset();
    // The total is written by hand after the resets, so exactly six places are open in each round,
    // whatever the last batch left behind.
    generator().totalEnemies = generator().maxEnemies - 6;
    generator().PlaceEnemies(false);
    const int size = static_cast<int>(Placed().size());
    EXPECT_EQ(generator().totalEnemies, generator().maxEnemies - 6 + size);
    EXPECT_GE(size, 3);
    EXPECT_LE(size, 5);
    sizes.insert(size);
  }
  // If the three sizes are equally likely, 30 rounds miss one of them with a chance of about 3 ×
  // (2/3)^30, or less than 1 in 50,000.
  EXPECT_EQ(sizes, (std::set<int>{3, 4, 5})) << "all three sizes are drawn";

  for (Enemy* enemy : Placed()) enemy->Reset();
  // One place fewer than before changes the rule: a single creature is placed instead of a batch,
  // so the total goes from the limit minus 5 to the limit minus 4.
  generator().totalEnemies = generator().maxEnemies - 5;
  generator().PlaceEnemies(false);
  const std::vector<Enemy*> placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(generator().totalEnemies, generator().maxEnemies - 4);
  // In the orca's own space negative z is behind it, whichever way it faces. The nearest possible
  // place is 40 + 10 = 50 back, and -49 leaves a little slack.
  const Vector3 local =
      scene.orca->transform()->InverseTransformPoint(placed[0]->transform()->position());
  EXPECT_LT(local.z, -49.0f) << "slot 1 is behind the orca, 40 + 10..29 away";
  EXPECT_NEAR(local.x, 0.0f, 1.0f);

  generator().totalEnemies = generator().maxEnemies;
  generator().PlaceEnemies(false);
  // The one creature still counted is the one from the call before; the full total lets nothing
  // more in.
  EXPECT_EQ(Placed().size(), 1u) << "a full population places nothing";
}

TEST_F(EnemySpawningTest, TheDrawBandsMapToKindsAndNeverToDolphins) {
  // Both ends of each band are listed. The widths 8, 6, 4, 3, 3, 4, 3, 3 match the scene's counts
  // without the dolphins and end at 34; numbers beyond that fall back to the clown fish.
  const struct {
    int n;
    EnemyType kind;
  } bands[] = {
      {1, EnemyType::kEnemyClownFish},  {8, EnemyType::kEnemyClownFish},
      {9, EnemyType::kEnemyPufferFish}, {14, EnemyType::kEnemyPufferFish},
      {15, EnemyType::kEnemySeaHorse},  {18, EnemyType::kEnemySeaHorse},
      {19, EnemyType::kEnemyOctopus},   {21, EnemyType::kEnemyOctopus},
      {22, EnemyType::kEnemyStingray},  {24, EnemyType::kEnemyStingray},
      {25, EnemyType::kEnemySeaGull},   {28, EnemyType::kEnemySeaGull},
      {29, EnemyType::kEnemyShark},     {31, EnemyType::kEnemyShark},
      {32, EnemyType::kEnemyTurtle},    {34, EnemyType::kEnemyTurtle},
      {35, EnemyType::kEnemyClownFish}, {200, EnemyType::kEnemyClownFish},
  };
  for (const auto& band : bands) {
    EXPECT_EQ(EnemyGenerator::KindOfDraw(band.n), band.kind) << "n = " << band.n;
  }
  for (int n = 1; n <= 60; ++n) EXPECT_NE(EnemyGenerator::KindOfDraw(n), EnemyType::kEnemyDolphin);
}

TEST_F(EnemySpawningTest, WithTwentyPlacesOnlyTheFirstFourKindsAreDrawn) {
  StartRun();
  // The limit also caps the draw: 20 falls in the octopus band of 19 to 21, and the next kind
  // begins only at 22.
  generator().maxEnemies = 20;
  std::set<EnemyType> drawn;
  // Octopuses hold at most the numbers 19 and 20 here, the thinnest share of the four, so it takes
  // many draws to be sure of seeing each kind.
  for (int i = 0; i < 400; ++i) drawn.insert(generator().DrawEnemyType(EnemyType::kEnemyNone));
  EXPECT_EQ(drawn, (std::set<EnemyType>{EnemyType::kEnemyClownFish, EnemyType::kEnemyPufferFish,
                                        EnemyType::kEnemySeaHorse, EnemyType::kEnemyOctopus}));
}

TEST_F(EnemySpawningTest, PooledDolphinsAreNeverPlaced) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  generator().CancelInvoke();
  for (int round = 0; round < 40; ++round) {
    generator().PlaceEnemies(false);
    // Given back at once, so that every batch draws from a full pool again.
    for (Enemy* enemy : Placed()) {
      // Remove does nothing to a living creature, so it has to die first.
      enemy->Die(false);
      enemy->Remove();
    }
  }
  int dolphins = 0;
  for (const auto& enemy : generator().enemyList) {
    if (enemy->type != EnemyType::kEnemyDolphin) continue;
    ++dolphins;
    EXPECT_EQ(enemy->State(), EnemyState::kEnemyFree);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
  }
  // Shows that dolphins are really in the pool; with none made, the loop above would pass without
  // testing anything.
  EXPECT_EQ(dolphins, 4) << "made, though never placed";
}

TEST_F(EnemySpawningTest, TheKindSearchGivesUpWhenNoDrawableKindIsFreeEvenWithoutFrameTime) {
  const struct {
    const char* what;
    int counts[9];
  } cases[] = {
      // Six places, all in the clown fish band, and no clown fish at all.
      {"a drawable kind with no creatures", {0, 6, 0, 0, 0, 0, 0, 0, 0}},
      // Only clown fish can be drawn and the one there is is in play.
      {"every drawable creature in play", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithPool(GameType::kGameTypeNormal, c.counts);
    generator().CancelInvoke();
    const size_t placedBefore = Placed().size();
    // With the time scale at zero no frame time passes, so a search limited by elapsed time would
    // never end. The search must stop by itself for this test to return at all.
    engine::Time::SetTimeScale(0.0f);
    Step();
    ASSERT_EQ(engine::Time::deltaTime(), 0.0f);
    // An empty population makes sure PlaceEnemies reaches the search and is not turned away by the
    // limit first.
    generator().totalEnemies = 0;
    generator().PlaceEnemies(false);
    EXPECT_EQ(Placed().size(), placedBefore);
    EXPECT_EQ(generator().GetEnemy(), nullptr);
    // The time scale is global and would otherwise freeze the next case's run before its spawner
    // starts.
    engine::Time::SetTimeScale(1.0f);
  }
}

TEST_F(EnemySpawningTest, ABattleMakesNoPoolAndPlacesNothing) {
  // The wait for the spawner succeeds in a battle too: it reports that it is generating and works
  // out its limit of 34, but makes no creatures.
  StartWithPool(GameType::kGameTypeBattles, kSceneCounts);
  StepSeconds(6.0);
  EXPECT_TRUE(generator().enemyList.empty());
  EXPECT_EQ(generator().totalEnemies, 0);
  EXPECT_EQ(generator().maxEnemies, 34);
  EXPECT_FALSE(generator().IsInvoking("PlaceRegularEnemies"));
}

TEST_F(EnemySpawningTest, StoppingCancelsThePlacementButPlacedCreaturesLiveOn) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  const size_t placed = Placed().size();
  generator().StopGeneration();
  // Long enough that a timed placement left running would have a chance to add creatures.
  StepSeconds(6.0);
  EXPECT_FALSE(generator().IsInvoking("PlaceRegularEnemies"));
  EXPECT_EQ(Placed().size(), placed);
}

TEST_F(EnemySpawningTest, AGivenBackCreatureIsFreeAgainAndAMarkedOneLeavesThePool) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  generator().CancelInvoke();
  std::vector<Enemy*> placed = Placed();
  ASSERT_GE(placed.size(), 2u);
  const int total = generator().totalEnemies;
  const size_t poolSize = generator().enemyList.size();
  placed[0]->Die(false);
  placed[0]->Remove();
  EXPECT_EQ(placed[0]->State(), EnemyState::kEnemyFree);
  EXPECT_EQ(generator().totalEnemies, total - 1);

  // The extra mark makes the hand-back drop the creature from the list instead of freeing it for
  // reuse, so this pointer must not be used after Remove.
  placed[1]->extra = Constants::ExtraType::kExtraMate;
  placed[1]->Die(false);
  placed[1]->Remove();
  EXPECT_EQ(generator().enemyList.size(), poolSize - 1);
  EXPECT_EQ(generator().totalEnemies, total - 2);

  // The list is read afresh, because the creatures freed and dropped above must not be picked.
  Enemy* alive = Placed().empty() ? nullptr : Placed()[0];
  if (alive) {
    alive->Remove();
    EXPECT_NE(alive->State(), EnemyState::kEnemyFree) << "removing a living creature does nothing";
  }
}

// The body watcher hears only a body leaving the view: a creature killed where no camera sees it,
// or killed by the bounds test far away, never left the view and so was never handed back; over a
// run the pool ran dry and the population limit filled with dead bodies.
TEST_F(EnemySpawningTest, DeadBodiesNoCameraSeesGoBackAtTheNextRemovalCheckSeenOnesWait) {
  StartWithPool(GameType::kGameTypeNormal, kSceneCounts);
  generator().CancelInvoke();
  // Shrinks the orca's sensing, so that creatures moved near it are not provoked and do not swim
  // out of their set places.
  scene.player->sphereRadius = 0.5f;
  std::vector<Enemy*> placed = Placed();
  ASSERT_GE(placed.size(), 3u);
  const engine::Transform* orca = scene.orca->transform();
  const Vector3 ahead = orca->position() + orca->forward() * 20.0f;
  const Vector3 behind = orca->position() - orca->forward() * 200.0f;
  const struct {
    const char* what;
    Vector3 place;
    bool isKilledByHand;
    bool goesBack;
  } cases[] = {
      {"killed in view", ahead, true, false},
      {"killed behind the camera", behind, true, true},
      {"died beyond the bounds, out of view", Vector3(950.0f, ahead.y, 0.0f), false, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Vector3 place = cases[i].place;
    // Only x and z are taken from the case; each creature keeps the height at which it landed.
    place.y = placed[i]->transform()->position().y;
    placed[i]->transform()->SetPosition(place);
  }
  Step(2);
  const int total = generator().totalEnemies;
  int expectedBack = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The cases rest on what the camera sees at the start: the one in view must stay and the two
    // out of view must go back. The frames above let visibility catch up with the moves.
    ASSERT_EQ(placed[i]->IsVisible(), !cases[i].goesBack);
    // The third creature is left alive here, because its death has to come from the bounds test
    // within the removal check.
    if (cases[i].isKilledByHand) {
      // With a death clip the body stays shown; the die effect would hide it at once.
      placed[i]->GetComponentInChildren<engine::Animation>()->AddClip(
          std::make_shared<engine::AnimationClip>("death", 1.0f, engine::WrapMode::kClampForever));
      ASSERT_TRUE(placed[i]->ApplyDamage(1000));
    }
    if (cases[i].goesBack) ++expectedBack;
  }

  // Two removal periods of prey: the bounds death at the first, its hand-back at the second.
  StepSeconds(2.0 * Enemy::kPreyRemovalPeriod + 0.5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(placed[i]->IsFree(), cases[i].goesBack);
    EXPECT_EQ(placed[i]->gameObject()->activeSelf(), !cases[i].goesBack);
  }
  EXPECT_EQ(placed[0]->State(), EnemyState::kEnemyDead) << "a seen body waits to leave the view";
  // Two of the three bodies have gone back by now; the seen one still takes up a place in the
  // population.
  EXPECT_EQ(generator().totalEnemies, total - expectedBack);

  // A draw distance of 1 hides the body lying some 20 ahead of the orca without touching the
  // creature itself, so the next frame counts as leaving the view.
  scene.mainCamera->GetComponent<engine::Camera>()->layerCullDistances[20] = 1.0f;
  Step();
  EXPECT_TRUE(placed[0]->IsFree()) << "and goes back once it has";
  EXPECT_EQ(generator().totalEnemies, total - expectedBack - 1);
}

// Sets up a battle place with two guards, a boss and one trigger volume, and moves the orca in and
// out of the volume by hand.
class TriggerPlaceTest : public brine_test::EnemyScenario {
 protected:
  // Has to run while the scene loads, through the addition passed to StartRun, so that the
  // creatures and the volume start together with the run.
  void BuildPlace() {
    engine::GameObject* root = engine::GameObject::Create("BattlePlace");
    place = root->AddComponent<brine::EnemyCreatorPlace>();
    CreatureSpec recipe;
    recipe.type = EnemyType::kEnemyShark;
    recipe.canAttack = true;
    recipe.isTrigger = true;
    const float y = brine_test::GameplayScene::kMinYPos;
    // The guards stand at x -5 and 5, z 90, and the boss at z 110. The volume reaches only from z
    // 52 to 68, so none of them touches it.
    for (int i = 0; i < 2; ++i) {
      place->smallEnemies.emplace_back(
          GameplayCreatures::Make(recipe, Vector3(-5.0f + 10.0f * i, y, 90.0f), root));
    }
    // The same recipe serves for the boss; only the object name changes, and the guards made
    // before keep theirs.
    recipe.name = "shark_Big";
    place->bigEnemy = GameplayCreatures::Make(recipe, Vector3(0.0f, y, 110.0f), root);
    engine::GameObject* volume = engine::GameObject::Create("SmallTrigger");
    volume->SetLayer(2);
    volume->transform()->SetPosition(Vector3(0.0f, y, 60.0f));
    sphere = volume->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(8.0f);
    sphere->SetIsTrigger(true);
    trigger = volume->AddComponent<brine::EnemyTrigger>();
    trigger->creatorPlace = place;
    trigger->type = Constants::EnemyTriggerType::kEnemyTriggerSmall;
  }

  // Takes only x and z from the argument and keeps the orca at its own height. The velocity is
  // cleared so that it stays where it was put.
  void MoveOrcaTo(Vector3 at) {
    scene.orca->transform()->SetPosition(
        Vector3(at.x, scene.orca->transform()->position().y, at.z));
    scene.orca->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::zero);
  }

  EnemyState SmallState(int i) const { return place->smallEnemies[i]->State(); }

  // These point into the loaded scene and are null until BuildPlace has run.
  brine::EnemyCreatorPlace* place = nullptr;
  brine::EnemyTrigger* trigger = nullptr;
  engine::SphereCollider* sphere = nullptr;
};

TEST_F(TriggerPlaceTest, OnlyTheOrcaFiresAVolumeAndOnlyOnce) {
  StartRun(GameType::kGameTypeBattles, [this] { BuildPlace(); });
  scene.player->sphereRadius = 0.5f;
  ASSERT_EQ(SmallState(0), EnemyState::kEnemyIdle);
  // The guards' bodies are kinematic while they wait. Firing the volume has to release them as
  // well as provoke them, or they would run without physics moving them.
  ASSERT_TRUE(place->smallEnemies[0]->GetComponent<engine::Rigidbody>()->isKinematic());

  CreatureSpec fish;
  // The fish lands in the middle of the volume and stays half a second, which gives a contact time
  // to be noticed.
  Enemy* swimmer = Place(fish, 0.0f, 60.0f);
  StepSeconds(0.5);
  ASSERT_EQ(swimmer->State(), EnemyState::kEnemyIdle);
  EXPECT_EQ(SmallState(0), EnemyState::kEnemyIdle) << "a creature in the volume does nothing";
  EXPECT_TRUE(sphere->enabled());
  // Taken out before the orca arrives, so that what follows can only be the orca's doing.
  swimmer->Die(false);
  swimmer->gameObject()->SetActive(false);

  MoveOrcaTo(Vector3(0.0f, 0.0f, 60.0f));
  StepSeconds(0.1);
  EXPECT_EQ(SmallState(0), EnemyState::kEnemyRunning);
  EXPECT_EQ(SmallState(1), EnemyState::kEnemyRunning);
  EXPECT_FALSE(place->smallEnemies[0]->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_EQ(place->bigEnemy->State(), EnemyState::kEnemyIdle) << "the small volume wakes no boss";
  // Switching off its own collider is what makes the volume fire just once.
  EXPECT_FALSE(sphere->enabled());

  // Calmed by hand, the guards stay calm when the orca swims through again.
  for (const auto& guard : place->smallEnemies) guard->BecomeSafe();
  // z 20 is 40 from the volume's centre, far beyond its radius of 8, so coming back is a real
  // second entry.
  MoveOrcaTo(Vector3(0.0f, 0.0f, 20.0f));
  StepSeconds(0.2);
  MoveOrcaTo(Vector3(0.0f, 0.0f, 60.0f));
  StepSeconds(0.1);
  EXPECT_EQ(SmallState(0), EnemyState::kEnemyIdle);
}

TEST_F(TriggerPlaceTest, TheBigVolumeWakesTheBossAlone) {
  // BuildPlace sets the small type, and it is changed within the same loading step, before any
  // frame could use it.
  StartRun(GameType::kGameTypeBattles, [this] {
    BuildPlace();
    trigger->type = Constants::EnemyTriggerType::kEnemyTriggerBig;
  });
  scene.player->sphereRadius = 0.5f;
  MoveOrcaTo(Vector3(0.0f, 0.0f, 60.0f));
  StepSeconds(0.1);
  EXPECT_EQ(place->bigEnemy->State(), EnemyState::kEnemyRunning);
  EXPECT_EQ(SmallState(0), EnemyState::kEnemyIdle);
}

// Needs only a camera, so it builds on the plain engine fixture and loads its own small scene.
class CameraCullingTest : public engine_test::EngineFixture {};

TEST_F(CameraCullingTest, TheFourModelLayersGetTheirDistancesAndEveryOtherLayerTheFarPlane) {
  brine::CameraCulling* culling = nullptr;
  engine::Camera* view = nullptr;
  LoadScene("Cull", [&] {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    view = camera->AddComponent<engine::Camera>();
    // Filled with a value that is never expected, so a zero found later proves that the component
    // wrote that layer and did not just leave it alone.
    view->layerCullDistances.fill(7.0f);
    culling = camera->AddComponent<brine::CameraCulling>();
  });
  Step();
  for (int layer = 0; layer < engine::Camera::kLayerCount; ++layer) {
    const float expected = layer == 20   ? 10.0f
                           : layer == 21 ? 20.0f
                           : layer == 22 ? 30.0f
                           : layer == 23 ? 40.0f
                                         : 0.0f;
    EXPECT_EQ(view->layerCullDistances[layer], expected) << "layer " << layer;
  }
  // The far distance feeds layer 22. The camera holds its own copy of the distances, so a changed
  // field takes effect through UpdateCulling.
  culling->farDistance = 250.0f;
  culling->UpdateCulling();
  EXPECT_EQ(view->layerCullDistances[22], 250.0f);
}

}  // namespace
