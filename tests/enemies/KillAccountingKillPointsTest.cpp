// A kill is one change of the save: a process killed at any of its writes leaves the kill
// counter, the meat, its total, a boss mark and the markers it brings (and, for the kill that
// completes an adventure, the stars and the next unlock) all as before or all as after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyScenario.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/StoreKillPoints.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/BrinePlayer.h"

namespace brine {
namespace {

using brine_test::CreatureSpec;
using brine_test::StoreKillPoints;
using engine::PlayerPrefs;
using EnemyType = Constants::EnemyType;

class KillAccountingKillPointsTest : public brine_test::EnemyScenario {
 protected:
  // Keeps the orca from provoking the creature, so only the test's damage kills it.
  void Unsensing() { scene.player->sphereRadius = 0.5f; }

  static std::string Counter(EnemyType type) {
    return Controller::KillCounterKey(Constants::EnemyCounterNumber(type));
  }

  static void SetMeat(int32_t meat, int32_t total) {
    PlayerPrefs::SetInt(Controller::currencyKey, meat);
    PlayerPrefs::SetInt(Controller::totalCurrencyKey, total);
  }
};

TEST_F(KillAccountingKillPointsTest, OrdinaryKillCountsAndPaysTogether) {
  StartRun();
  Unsensing();
  Enemy* fish = Place(CreatureSpec{}, 40.0f, 40.0f);
  const std::string counter = Counter(EnemyType::kEnemyClownFish);
  StoreKillPoints points(folder, {counter, Controller::currencyKey, Controller::totalCurrencyKey});
  points.Check(
      [&] {
        SetMeat(100, 300);
        PlayerPrefs::SetInt(counter, 4);
      },
      [fish] { fish->ApplyDamage(1000); });
  EXPECT_EQ(points.writes(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(counter), 5);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 160);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::totalCurrencyKey), 360);
}

TEST_F(KillAccountingKillPointsTest, LastBossKillMarksTheBossAndTheGameWonWithItsMeat) {
  StartRun();
  Unsensing();
  CreatureSpec recipe;
  recipe.type = EnemyType::kEnemyShark;
  // This object name marks the dolphin boss.
  recipe.name = "shark_Big";
  recipe.isTrigger = true;
  Enemy* big = brine_test::GameplayCreatures::Make(recipe, engine::Vector3(60.0f, 60.0f, 60.0f));
  Step();
  const std::string counter = Counter(EnemyType::kEnemyShark);
  const std::string bossKey = Controller::BossKey(Controller::dolphinBossKey);
  StoreKillPoints points(folder, {counter, Controller::currencyKey, Controller::totalCurrencyKey,
                                  bossKey, Controller::gameWonKey, Controller::allBossesKey});
  points.Check(
      [&] {
        SetMeat(0, 0);
        PlayerPrefs::DeleteKey(counter);
        PlayerPrefs::DeleteKey(bossKey);
        PlayerPrefs::DeleteKey(Controller::gameWonKey);
        for (const std::string* other :
             {&Controller::orcaBossKey, &Controller::seagullBosKey, &Controller::stingrayBossKey,
              &Controller::sharkBossKey, &Controller::octoBossKey}) {
          PlayerPrefs::SetInt(Controller::BossKey(*other), -1);
        }
        for (int member = 1; member <= 4; ++member) {
          PlayerPrefs::SetInt(Controller::FamilyMemberKey(member), -1);
        }
      },
      [big] { big->ApplyDamage(1000); });
  EXPECT_EQ(points.writes(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt(bossKey), -1);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::gameWonKey), 123);
  EXPECT_EQ(PlayerPrefs::GetInt(counter), 1);
}

TEST_F(KillAccountingKillPointsTest, KillThatCompletesAnAdventureStoresItsResultWithTheKill) {
  LoadGameplay(Constants::GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 4);
  Step();
  GameController& run = *scene.controller;
  run.AdventuresPlayClicked();
  ASSERT_TRUE(StepUntilStarted());
  Unsensing();
  run.adventuresEnemyTypes = {EnemyType::kEnemyClownFish};
  run.adventuresCompleteValues = {1};
  run.adventuresExtra = Constants::ExtraType::kExtraNone;
  run.adventuresCompleteBonus = 500;
  Enemy* fish = Place(CreatureSpec{}, 40.0f, 40.0f);
  const std::string counter = Counter(EnemyType::kEnemyClownFish);
  StoreKillPoints points(folder, {counter, Controller::currencyKey, Controller::totalCurrencyKey,
                                  Controller::AdventureKey(4), Controller::AdventureKey(5)});
  points.Check(
      [&] {
        SetMeat(10, 10);
        PlayerPrefs::DeleteKey(counter);
        PlayerPrefs::SetInt(Controller::AdventureKey(4), -1);
        PlayerPrefs::DeleteKey(Controller::AdventureKey(5));
      },
      [fish] { fish->ApplyDamage(1000); });
  // Counter, meat and total of the kill; meat and total of the bonus; the unlock; the stars.
  EXPECT_EQ(points.writes(), 7);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 10 + 60 + 500);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::AdventureKey(4)), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::AdventureKey(5)), -1);
}

}  // namespace
}  // namespace brine
