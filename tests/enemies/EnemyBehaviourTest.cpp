/*
 * Drives single creatures through their whole life in the test gameplay scene: landing, being
 * provoked, biting, calming down, dying and going back to the pool. A test starts a run, switches
 * off the parts of the scene that would disturb it, places creatures, then lets frames pass or
 * calls a creature method directly and checks the state that results. Creature, orca, spawner and
 * counters all live in the shared scene object, which is filled when a run loads, so changes to it
 * must follow StartRun. Expected times and distances mostly sit just either side of a limit, so
 * that a shifted limit fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/EnemyScenario.h"
#include "enemies/EnergyBar.h"
#include "gamedata/Controller.h"
#include "gameplay/BrineSlider.h"
#include "gameplay/GameController.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/Label.h"
#include "player/BrinePlayer.h"

namespace {

using brine::Constants;
using brine::Controller;
using brine::Enemy;
using brine_test::CreatureSpec;
using engine::Vector3;
using EnemyState = Constants::EnemyState;
using EnemyType = Constants::EnemyType;

// Leaves everything but the kind at the recipe's defaults, so the creature gets no attack and, as
// the die-effect test relies on, no death clip.
CreatureSpec Prey() {
  CreatureSpec recipe;
  recipe.type = EnemyType::kEnemyClownFish;
  return recipe;
}

// The reach decides both where an attack begins and, doubled, where it breaks off, so tests that
// depend on distances pass their own value.
CreatureSpec Predator(int damage = 20, float reach = 10.0f) {
  CreatureSpec recipe;
  recipe.type = EnemyType::kEnemyShark;
  recipe.canAttack = true;
  recipe.damageValue = damage;
  recipe.reach = reach;
  return recipe;
}

// The helpers reach into objects that belong to the loaded scene, so a test that starts a run for
// each case has to call them again after each start.
class EnemyBehaviourTest : public brine_test::EnemyScenario {
 protected:
  // Freezes the stamina drain, so that the bar moves by bites alone.
  void StopDraining() { scene.controller->state = Constants::GameState::kGameStatePaused; }
  // The value that bites subtract from. Exact comparisons on it hold only after StopDraining.
  float Stamina() const { return scene.staminaSlider->changingVal; }
  // Keeps the orca from provoking creatures by sensing, for tests that provoke them by hand.
  void Unsensing() { scene.player->sphereRadius = 0.5f; }
};

TEST_F(EnemyBehaviourTest, APlacedCreatureLandsOnTheWaterIdleWithAFullGreenBar) {
  StartRun();
  Enemy* fish = Place(Prey(), 40.0f, 40.0f);
  EXPECT_EQ(fish->State(), EnemyState::kEnemyIdle);
  // No frame runs between Place, which drops the creature from height 200, and this check. The
  // landing is therefore done within the placing calls themselves and not by falling over time.
  EXPECT_NEAR(fish->transform()->position().y, brine_test::GameplayScene::kMinYPos + 3.0f, 1e-3f);
  EXPECT_EQ(fish->tag(), Constants::EnemyTag(EnemyType::kEnemyClownFish));
  EXPECT_EQ(fish->typeNumber, Constants::EnemyCounterNumber(EnemyType::kEnemyClownFish));
  EXPECT_TRUE(fish->energyBar->isShown);
  EXPECT_EQ(fish->energyBar->currentValue, 80);
  EXPECT_EQ(fish->energyBar->barColor, engine::Color::green);
  EXPECT_TRUE(fish->IsInvoking("CheckForRemoval"));
  EXPECT_TRUE(fish->CanProvoke());
}

TEST_F(EnemyBehaviourTest, ProvokedPreyFleesAndAPredatorChasesIntoAnAttack) {
  StartRun();
  Unsensing();
  Enemy* fish = Place(Prey(), 0.0f, 15.0f);
  // The point is about 36 from the origin (the root of 20² + 30²), far outside the reach of 8, so
  // the shark has to chase before it can attack.
  Enemy* shark = Place(Predator(20, 8.0f), -20.0f, -30.0f);
  // Distances are taken after half a second, so that the settling after placement does not count
  // as fleeing or chasing.
  StepSeconds(0.5);
  const float fishStart = DistanceToOrca(fish);
  const float sharkStart = DistanceToOrca(shark);
  fish->Provoked(false);
  shark->Provoked(false);
  EXPECT_EQ(fish->State(), EnemyState::kEnemyRunning);
  EXPECT_EQ(shark->State(), EnemyState::kEnemyRunning);
  StepSeconds(2.0);
  EXPECT_GT(DistanceToOrca(fish), fishStart + 5.0f) << "prey run away from the orca";
  EXPECT_LT(DistanceToOrca(shark), sharkStart - 5.0f) << "predators close in";
  ASSERT_TRUE(StepUntil([&] { return shark->State() == EnemyState::kEnemyAttacking; }, 15.0));
  // StepUntil looks at the state only between whole frames, so the two bodies may have moved a
  // little since the attack began; the 0.5 allows for that.
  EXPECT_LE(DistanceToOrca(shark), 8.0f + 0.5f);
  EXPECT_TRUE(shark->IsInvoking("DecreasePlayerHealth"));
}

// A calm creature's hooks idle; whatever gives them work again must wake them, or the creature
// would lie still for good.
TEST_F(EnemyBehaviourTest, ACalmCreatureIdlesItsHooksUntilProvokedOrKilled) {
  StartRun();
  Unsensing();
  CreatureSpec recipe = Prey();
  // Both creatures get the drowning flag, but it matters only to the one that is killed: its body
  // has to move after death, which needs its hooks running again.
  recipe.canDrown = true;
  Enemy* runner = Place(recipe, 40.0f, 40.0f);
  Enemy* drowner = Place(recipe, -40.0f, 40.0f);
  StepSeconds(0.5);
  for (Enemy* calm : {runner, drowner}) {
    EXPECT_TRUE(calm->isHookIdle(engine::FrameHook::kUpdate));
    EXPECT_TRUE(calm->isHookIdle(engine::FrameHook::kFixedUpdate));
  }
  const Vector3 runnerStart = runner->transform()->position();
  const float drownerStart = drowner->transform()->position().y;
  runner->Provoked(false);
  // 1000 exceeds the creature's health, and ApplyDamage returns true only for the hit that kills.
  // Without the assertion, a surviving creature would make the sinking check below misleading.
  ASSERT_TRUE(drowner->ApplyDamage(1000));
  StepSeconds(0.5);
  EXPECT_FALSE(runner->isHookIdle(engine::FrameHook::kUpdate));
  EXPECT_GT(Vector3::Distance(runner->transform()->position(), runnerStart), 2.0f)
      << "a provoked creature swims off";
  EXPECT_LT(drowner->transform()->position().y, drownerStart - 2.0f) << "a killed drowner sinks";
}

// Covers how the force flag works with the state: an idle creature reacts to a plain call, an
// attacking one only to a forced one, and a dead one to neither.
TEST_F(EnemyBehaviourTest, ProvokingActsOnlyOnIdleCreaturesUnlessForced) {
  StartRun();
  Unsensing();
  Enemy* fish = Place(Prey(), 40.0f, 40.0f);
  fish->Die(false);
  fish->Provoked(true);
  EXPECT_EQ(fish->State(), EnemyState::kEnemyDead) << "nothing wakes the dead";
  Enemy* other = Place(Prey(), -40.0f, 40.0f);
  other->Provoked(false);
  // BecomeSafe takes the running creature back to idle, which shows that the plain call did not
  // wear out. The attacking state is then set by hand, with no orca in reach.
  other->BecomeSafe();
  ASSERT_EQ(other->State(), EnemyState::kEnemyIdle);
  other->SetState(EnemyState::kEnemyAttacking);
  other->Provoked(false);
  EXPECT_EQ(other->State(), EnemyState::kEnemyAttacking);
  other->Provoked(true);
  EXPECT_EQ(other->State(), EnemyState::kEnemyRunning);
}

// The clip lasts 2 s, so bites fall at 1, 2 and 3 s after the attack starts. The waits add up to
// 0.9, 1.1 and 3.1 s and so see none, one and three bites.
TEST_F(EnemyBehaviourTest, BitesComeEveryHalfAttackClipAndTakeHalfTheDamage) {
  // The damage is halved as a whole number: 25 gives 12, 20 gives 10 and 1 gives 0. The odd values
  // are there to catch a change to fractional halving.
  const struct {
    int damage;
    float perBite;
  } cases[] = {{25, 12.0f}, {1, 0.0f}, {20, 10.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("damage " + std::to_string(c.damage));
    StartRun();
    Unsensing();
    // The bar is compared for equality, so any drain during the three seconds would be taken for a
    // bite.
    StopDraining();
    CreatureSpec recipe = Predator(c.damage, 10.0f);
    recipe.attackLength = 2.0f;
    // It bites where it stands instead of ramming the orca.
    recipe.speed = 0;
    Enemy* shark = Place(recipe, 0.0f, -6.0f);
    // The orca is at rest; its hurt reaction starts only from idle.
    ASSERT_EQ(scene.player->State(), Constants::PlayerState::kPlayerIdle);
    shark->Provoked(false);
    // The orca is already within the reach of 10, so a single frame is enough to turn the provoked
    // shark from running to attacking.
    Step();
    ASSERT_EQ(shark->State(), EnemyState::kEnemyAttacking);
    const float before = Stamina();
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(Stamina(), before) << "no bite before half the clip";
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Stamina(), before - c.perBite);
    EXPECT_EQ(scene.player->State(), Constants::PlayerState::kPlayerTakingDamage)
        << "every bite plays the hurt reaction, even one that takes nothing";
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Stamina(), before - 3.0f * c.perBite);
  }
}

TEST_F(EnemyBehaviourTest, AnEscapingOrcaEndsTheAttackAtTheNextBiteOrAtTwiceTheReach) {
  // With a reach of 10, 15 lies between one and two reaches and 20 is exactly twice the reach. The
  // distance decides how the attack ends; the kind of creature decides what follows: a pooled one
  // goes idle, a trigger creature keeps chasing.
  const struct {
    bool isTrigger;
    float distance;
    EnemyState after;
  } cases[] = {
      {false, 15.0f, EnemyState::kEnemyIdle},
      {true, 15.0f, EnemyState::kEnemyRunning},
      {false, 20.0f, EnemyState::kEnemyIdle},
      {true, 20.0f, EnemyState::kEnemyRunning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.isTrigger ? "trigger" : "pooled") + " creature, orca at " +
                 std::to_string(c.distance));
    StartRun();
    Unsensing();
    StopDraining();
    CreatureSpec recipe = Predator(10, 10.0f);
    recipe.speed = 0;
    recipe.isTrigger = c.isTrigger;
    Enemy* shark = nullptr;
    // A trigger creature does not go through Place. It stands where it is made and wakes in its
    // first frame, with a kinematic body that is normally released when its volume fires; no
    // volume exists here, so the test releases it.
    if (c.isTrigger) {
      shark = brine_test::GameplayCreatures::Make(
          recipe, Vector3(0.0f, brine_test::GameplayScene::kMinYPos, -6.0f));
      Step();
      shark->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    } else {
      shark = Place(recipe, 0.0f, -6.0f);
    }
    shark->Provoked(false);
    Step();
    ASSERT_EQ(shark->State(), EnemyState::kEnemyAttacking);
    const float before = Stamina();
    const Vector3 at = shark->transform()->position();
    // The orca is put straight ahead in z of where the shark really is, keeping its own height,
    // and its velocity is cleared so that it does not drift away from the distance under test.
    scene.orca->transform()->SetPosition(
        Vector3(at.x, scene.orca->transform()->position().y, at.z + c.distance));
    scene.orca->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::zero);
    if (c.distance < 20.0f) {
      Step();
      EXPECT_EQ(shark->State(), EnemyState::kEnemyAttacking) << "between r and 2r it holds on";
    }
    // At 15 the state can change only when the next bite comes due and misses, so the wait has to
    // outlast the time to that bite.
    ASSERT_TRUE(StepUntil([&] { return shark->State() != EnemyState::kEnemyAttacking; }, 1.5));
    EXPECT_EQ(shark->State(), c.after);
    EXPECT_FLOAT_EQ(Stamina(), before) << "a missed bite takes nothing";
    // At twice the reach the attack ends without waiting for a bite, so the scheduled one has to
    // be cancelled, or it would still come due later.
    if (c.distance >= 20.0f) {
      EXPECT_FALSE(shark->IsInvoking("DecreasePlayerHealth"));
    }
  }
}

// The limit goes by health points and not by the share left: with a maximum of 40, a health of 35
// is still 87.5 percent, yet the bar is red.
TEST_F(EnemyBehaviourTest, TheBarTurnsRedBelow36AndZeroHealthKillsOnce) {
  StartRun();
  Unsensing();
  CreatureSpec recipe = Prey();
  recipe.maxHealth = 40;
  Enemy* fish = Place(recipe, 40.0f, 40.0f);
  // The hits land on one fish in this order and build on each other: 40 - 4 = 36, 36 - 1 = 35, 35
  // - 35 = 0. The last one strikes a dead creature and must neither report a second kill nor push
  // the health below zero.
  const struct {
    int damage;
    bool kills;
    int health;
    engine::Color color;
  } hits[] = {
      {4, false, 36, engine::Color::green},
      {1, false, 35, engine::Color::red},
      {35, true, 0, engine::Color::red},
      {10, false, 0, engine::Color::red},
  };
  for (const auto& hit : hits) {
    SCOPED_TRACE("hit of " + std::to_string(hit.damage));
    EXPECT_EQ(fish->ApplyDamage(hit.damage), hit.kills);
    EXPECT_EQ(fish->health, hit.health);
    EXPECT_EQ(fish->energyBar->barColor, hit.color);
  }
  EXPECT_EQ(fish->State(), EnemyState::kEnemyDead);
  EXPECT_FALSE(fish->energyBar->isShown);
  // Pooled creatures are used again, so the colour and health of the last life must not carry over
  // into the next.
  PlaceAgain(*fish, 40.0f, 40.0f);
  EXPECT_EQ(fish->energyBar->barColor, engine::Color::green) << "green again at activation";
  EXPECT_EQ(fish->health, 40);
}

TEST_F(EnemyBehaviourTest, AKillPaysTheRewardCountsTheKindAndReportsToTheRun) {
  StartRun();
  Unsensing();
  CreatureSpec recipe = Predator();
  recipe.rewardValue = 75;
  // Gives the shark a death clip. Without one, death takes the die-effect path and the check for a
  // playing "death" clip would fail.
  recipe.deathLength = 1.0f;
  Enemy* shark = Place(recipe, 30.0f, 30.0f);
  const int counter = Constants::EnemyCounterNumber(EnemyType::kEnemyShark);
  // The totals are compared with values read just before the kill, so the test does not depend on
  // what was collected or counted earlier.
  const int currency = Controller::GetCurrency();
  const int kills = Controller::GetKills(counter);
  const int runMeat = scene.controller->collectedCurrency;
  ASSERT_TRUE(shark->ApplyDamage(1000));
  EXPECT_EQ(Controller::GetCurrency(), currency + 75);
  EXPECT_EQ(Controller::GetKills(counter), kills + 1);
  EXPECT_EQ(scene.controller->collectedCurrency, runMeat + 75);
  // The label shows what this run has collected, not the overall currency, although both rise by
  // the same 75.
  EXPECT_EQ(scene.currencyLabel->text, std::to_string(runMeat + 75));
  EXPECT_EQ(shark->tag(), "Untagged");
  EXPECT_TRUE(shark->deathSource->isPlaying());
  // Reward, counters, tag and sound are checked in the same call as the kill; the clip and the
  // frozen body are looked at one frame later.
  Step();
  auto* animation = shark->GetComponentInChildren<engine::Animation>();
  EXPECT_TRUE(animation->IsPlaying("death"));
  EXPECT_TRUE(engine::HasAll(shark->GetComponent<engine::Rigidbody>()->constraints(),
                             engine::RigidbodyConstraints::kFreezeAll))
      << "a creature that neither flies nor drowns stays where it died";
}

TEST_F(EnemyBehaviourTest, KillingABigCreatureByItsObjectNameMarksItsBoss) {
  // Creature and flag often bear different names: dolphin_Big sets the orca flag, shark_Big the
  // dolphin flag and octopus_Big the shark flag. The name spellings differ too, some with an
  // underscore and some without, and the object name is what selects the flag.
  const struct {
    const char* name;
    EnemyType type;
    bool (*isMarked)();
  } bosses[] = {
      {"dolphin_Big", EnemyType::kEnemyDolphin, &Controller::IsOrcaBossUnlocked},
      {"SEAGULLBig", EnemyType::kEnemySeaGull, &Controller::IsSeaGullBossUnlocked},
      {"stingray_Big", EnemyType::kEnemyStingray, &Controller::IsStingRayBossUnlocked},
      {"shark_Big", EnemyType::kEnemyShark, &Controller::IsDolphinBossUnlocked},
      {"octopus_Big", EnemyType::kEnemyOctopus, &Controller::IsSharkBossUnlocked},
      {"turtle_anim_fbxBig", EnemyType::kEnemyTurtle, &Controller::IsOctoBossUnlocked},
  };
  for (const auto& boss : bosses) {
    SCOPED_TRACE(boss.name);
    StartRun();
    Unsensing();
    CreatureSpec recipe = Predator();
    recipe.type = boss.type;
    recipe.name = boss.name;
    recipe.isTrigger = true;
    Enemy* big = brine_test::GameplayCreatures::Make(recipe, Vector3(60.0f, 60.0f, 60.0f));
    Step();
    ASSERT_EQ(big->State(), EnemyState::kEnemyIdle) << "a trigger creature wakes at its start";
    EXPECT_FALSE(big->CanProvoke()) << "only its trigger volume provokes it";
    // Makes sure the flag was clear before the kill; one already set would let the check below
    // pass without proving anything.
    ASSERT_FALSE(boss.isMarked());
    big->ApplyDamage(1000);
    EXPECT_TRUE(boss.isMarked());
    EXPECT_EQ(scene.msgLabel->text, "You beat a Boss!!");
  }
}

// The comparison is strict and one-sided: exactly 900 survives, 905 in either x or z dies, and
// -950 in both survives because the lower side is not tested.
TEST_F(EnemyBehaviourTest, TheBoundsTestKillsSilentlyOnlyBeyondTheUpperBounds) {
  StartRun();
  Unsensing();
  // The scene's bounds are at 900 in x and z.
  const struct {
    float x;
    float z;
    bool dies;
  } places[] = {
      {900.0f, 0.0f, false}, {905.0f, 0.0f, true}, {0.0f, 905.0f, true}, {-950.0f, -950.0f, false}};
  std::vector<Enemy*> sharks;
  for (const auto& place : places) {
    CreatureSpec recipe = Predator();
    // With a boss name, a death handled as a real kill would set the dolphin flag, so the check at
    // the end can tell a silent death from a rewarded one.
    recipe.name = "shark_Big";
    sharks.push_back(Place(recipe, place.x, place.z));
  }
  const int currency = Controller::GetCurrency();
  // Long enough for a removal check to find the two sharks out of bounds, but short enough that
  // their bodies are not yet handed back, which would turn their state from dead to free.
  StepSeconds(2.1);
  for (size_t i = 0; i < sharks.size(); ++i) {
    SCOPED_TRACE("x " + std::to_string(places[i].x) + ", z " + std::to_string(places[i].z));
    EXPECT_EQ(sharks[i]->State() == EnemyState::kEnemyDead, places[i].dies);
    EXPECT_FALSE(sharks[i]->deathSource->isPlaying());
  }
  EXPECT_FALSE(Controller::IsDolphinBossUnlocked()) << "no boss mark without a kill";
  EXPECT_EQ(Controller::GetCurrency(), currency);
}

TEST_F(EnemyBehaviourTest, OverLandOnlySeaGullsStandTheRestDieSilentlyAndGoBackAtOnce) {
  StartRun();
  Unsensing();
  AddLand(100.0f, 100.0f, 4.0f);
  const int currency = Controller::GetCurrency();
  // Place goes round the spawner and counts nothing in, yet the hand-back takes one off the total.
  // That is why the count ends one below this value and not level with it.
  const int totalBefore = scene.enemyGenerator->totalEnemies;
  Enemy* fish = Place(Prey(), 100.0f, 100.0f);
  EXPECT_EQ(fish->State(), EnemyState::kEnemyFree) << "handed back and reset at once";
  EXPECT_FALSE(fish->gameObject()->activeSelf());
  EXPECT_EQ(scene.enemyGenerator->totalEnemies, totalBefore - 1);
  EXPECT_EQ(Controller::GetCurrency(), currency);

  CreatureSpec gullSpec = Prey();
  gullSpec.type = EnemyType::kEnemySeaGull;
  // The same spot that killed the fish holds the gull. It rests at the land's top, 4 above the
  // sea, whereas the clown fish in the first test settles at 3.
  Enemy* gull = Place(gullSpec, 100.0f, 100.0f);
  EXPECT_EQ(gull->State(), EnemyState::kEnemyIdle);
  EXPECT_NEAR(gull->transform()->position().y, brine_test::GameplayScene::kMinYPos + 4.0f, 1e-3f);
}

TEST_F(EnemyBehaviourTest, ADeadBodyGoesBackOnlyOnceNoCameraSeesIt) {
  StartRun();
  Unsensing();
  CreatureSpec recipe = Prey();
  // The death clip keeps the body shown. Without it the renderer would be switched off after a
  // quarter of a second, and the body would leave the view for that reason instead.
  recipe.deathLength = 1.0f;
  Enemy* fish = Place(recipe, 0.0f, 20.0f);
  Step(2);
  ASSERT_TRUE(fish->IsVisible());
  fish->ApplyDamage(1000);
  StepSeconds(1.0);
  EXPECT_EQ(fish->State(), EnemyState::kEnemyDead) << "the body stays while it is seen";
  EXPECT_TRUE(fish->gameObject()->activeSelf());
  // Cuts the draw distance of the creature's layer to 1, which takes the body out of view without
  // moving it. One frame is then enough: the hand-back follows from leaving the view and does not
  // wait for the removal check.
  scene.mainCamera->GetComponent<engine::Camera>()->layerCullDistances[recipe.modelLayer] = 1.0f;
  Step();
  EXPECT_EQ(fish->State(), EnemyState::kEnemyFree);
  EXPECT_FALSE(fish->gameObject()->activeSelf());
}

TEST_F(EnemyBehaviourTest, WithoutADeathClipTheDieEffectShowsAndTheBodyHidesAQuarterSecondLater) {
  StartRun();
  Unsensing();
  Enemy* fish = Place(Prey(), 0.0f, 20.0f);
  Step(2);
  ASSERT_TRUE(fish->IsVisible());
  fish->ApplyDamage(1000);
  EXPECT_TRUE(fish->dieEffect->activeSelf());
  // The waits bracket the quarter second: at 0.2 s the body is still drawn, at 0.3 s it is hidden.
  StepSeconds(0.2);
  EXPECT_TRUE(fish->enemyRenderer->enabled());
  StepSeconds(0.1);
  // Hidden, the body counts as out of view and goes back to the pool.
  EXPECT_EQ(fish->State(), EnemyState::kEnemyFree);
  // Hiding switches off the renderer of a creature that will be used again, so without the reset
  // its next life would be invisible.
  PlaceAgain(*fish, 0.0f, 20.0f);
  EXPECT_TRUE(fish->enemyRenderer->enabled()) << "a reset shows the body again";
}

TEST_F(EnemyBehaviourTest, TheFallRuleSinksByTheForwardSpeedWhileRunningElseDropsFast) {
  StartRun();
  Unsensing();
  CreatureSpec recipe = Predator();
  recipe.speed = 250;
  Enemy* shark = Place(recipe, 30.0f, 30.0f);
  // While running, the creature keeps its horizontal velocity and sinks by 4, the size of the z
  // part and not the full speed of 5. Otherwise the horizontal part is cleared and it drops at 50.
  const struct {
    EnemyState state;
    Vector3 expected;
  } cases[] = {{EnemyState::kEnemyRunning, Vector3(3.0f, -4.0f, -4.0f)},
               {EnemyState::kEnemyIdle, Vector3(0.0f, -50.0f, 0.0f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Heading (0.6, 0, -0.8) straight at the orca, level with it: 250 × 0.02 gives (3, 0, -4).
    const Vector3 orca = OrcaPosition();
    // The offset (-30, 0, 40) is 50 long, so the direction back to the orca is (30, 0, -40) / 50 =
    // (0.6, 0, -0.8). The shark already faces its target, and turning towards it changes nothing
    // in the expected numbers.
    shark->transform()->SetPosition(orca + Vector3(-30.0f, 0.0f, 40.0f));
    shark->transform()->SetForward(Vector3(0.6f, 0.0f, -0.8f));
    auto* body = shark->GetComponent<engine::Rigidbody>();
    body->SetVelocity(Vector3(3.0f, 0.0f, -4.0f));
    shark->SetState(c.state);
    // The airborne state is set by hand just before DoPhysics is called directly. A frame in
    // between could update these fields or move the body.
    shark->isGrounded = false;
    shark->inAirTime = 0.6f;
    shark->DoPhysics();
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
  }
}

TEST_F(EnemyBehaviourTest, AHeldCreatureBrakesAndStaysFrozenUntilItsNextReset) {
  StartRun();
  Unsensing();
  Enemy* fish = Place(Prey(), 30.0f, 30.0f);
  // The small reach keeps the shark chasing during the second before it is held, so the bite clip
  // seen later comes from the hold and not from an attack.
  Enemy* shark = Place(Predator(10, 2.0f), -30.0f, 30.0f);
  fish->Provoked(false);
  shark->Provoked(false);
  StepSeconds(1.0);
  auto* body = fish->GetComponent<engine::Rigidbody>();
  const float speed = body->velocity().magnitude();
  // The fish has to be really moving, or a drop below a tenth of its speed would mean nothing.
  ASSERT_GT(speed, 1.0f);
  // The method is named by a string, so renaming it would not break the build; the message would
  // simply no longer set the stop flag.
  fish->SendMessage("Stop");
  shark->SendMessage("Stop");
  StepSeconds(0.5);
  EXPECT_TRUE(fish->shouldStop);
  EXPECT_LT(body->velocity().magnitude(), speed * 0.1f);
  EXPECT_TRUE(engine::HasAll(body->constraints(), engine::RigidbodyConstraints::kFreezeAll));
  EXPECT_TRUE(fish->GetComponentInChildren<engine::Animation>()->IsPlaying("idle"));
  EXPECT_TRUE(shark->GetComponentInChildren<engine::Animation>()->IsPlaying("bite"));
  PlaceAgain(*fish, 30.0f, 30.0f);
  EXPECT_FALSE(fish->shouldStop);
}

TEST_F(EnemyBehaviourTest, AnIdleCreatureAlternatesItsTwoIdleClipsAndOneClipSchedulesNothing) {
  StartRun();
  Unsensing();
  CreatureSpec two = Prey();
  two.idleLength = 1.0f;
  two.secondIdleLength = 0.5f;
  Enemy* fish = Place(two, 30.0f, 30.0f);
  Enemy* single = Place(Prey(), -30.0f, 30.0f);
  auto* animation = fish->GetComponentInChildren<engine::Animation>();
  EXPECT_FALSE(single->IsInvoking("ContinueIdleAnimation"));
  // The first clip runs to 1.0 s and the second to 1.5 s, so 1.45 s falls near the end of the
  // second. The further 0.2 s leads to 1.65 s, back in the first.
  StepSeconds(1.45);
  EXPECT_TRUE(animation->IsPlaying("idle2"));
  EXPECT_FALSE(animation->IsPlaying("idle"));
  StepSeconds(0.2);
  EXPECT_TRUE(animation->IsPlaying("idle"));
  // Looked at again after a full cycle, so that a clip change scheduled late would show up as
  // well.
  EXPECT_FALSE(single->IsInvoking("ContinueIdleAnimation"));
  EXPECT_FALSE(single->IsInvoking("RepeatIdleAnimation"));
}

TEST_F(EnemyBehaviourTest, ASensedCreatureCalmsDownFarFromTheOrcaUnlessItIsATriggerCreature) {
  StartRun();
  Unsensing();
  // Each pair brackets a limit: a predator stays roused at 25 and calms at 35, prey stays roused
  // at 95 and calms at 105. The last row repeats the predator's 35 with a trigger creature, which
  // keeps running.
  const struct {
    bool canAttack;
    bool isTrigger;
    float distance;
    EnemyState after;
  } cases[] = {
      {true, false, 35.0f, EnemyState::kEnemyIdle},
      {true, false, 25.0f, EnemyState::kEnemyRunning},
      {false, false, 105.0f, EnemyState::kEnemyIdle},
      {false, false, 95.0f, EnemyState::kEnemyRunning},
      {true, true, 35.0f, EnemyState::kEnemyRunning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.canAttack ? "predator" : "prey") + std::string(c.isTrigger ? " trigger" : "") +
                 " at " + std::to_string(c.distance));
    CreatureSpec recipe = c.canAttack ? Predator() : Prey();
    // Without speed the creature cannot leave the distance it was placed at.
    recipe.speed = 0;
    recipe.isTrigger = c.isTrigger;
    Enemy* enemy = nullptr;
    if (c.isTrigger) {
      enemy = brine_test::GameplayCreatures::Make(
          recipe, Vector3(0.0f, brine_test::GameplayScene::kMinYPos, c.distance));
      Step();
      enemy->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    } else {
      enemy = Place(recipe, 0.0f, c.distance);
    }
    enemy->Provoked(false);
    enemy->SetIsSafe(false);
    // The check is called directly instead of waiting for its timer, so no frame passes between
    // provoking and judging, and neither side moves.
    enemy->CheckForRemoval();
    EXPECT_EQ(enemy->State(), c.after);
    // The cases share one run, so each creature is taken out of action before the next is placed.
    enemy->Die(false);
  }
}

}  // namespace
