// A completed adventure is one change of the save: its bonus, the next adventure's unlock and
// its stars land together, wherever the process is killed.
#include <gtest/gtest.h>

#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "gamesupport/StoreKillPoints.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

class AdventureResultKillPointsTest : public brine_test::GameplaySceneFixture {};

TEST_F(AdventureResultKillPointsTest, BonusUnlockAndStarsLandTogether) {
  LoadGameplay(Constants::GameType::kGameTypeAdventures, engine::RuntimePlatform::kDesktop, 7);
  Step();
  GameController& run = *scene.controller;
  run.AdventuresPlayClicked();
  ASSERT_TRUE(StepUntilStarted());
  run.adventuresCompleteBonus = 250;
  brine_test::StoreKillPoints points(
      folder, {Controller::currencyKey, Controller::totalCurrencyKey, Controller::AdventureKey(7),
               Controller::AdventureKey(8)});
  points.Check(
      [] {
        PlayerPrefs::SetInt(Controller::currencyKey, 40);
        PlayerPrefs::SetInt(Controller::totalCurrencyKey, 90);
        PlayerPrefs::SetInt(Controller::AdventureKey(7), -1);
        PlayerPrefs::DeleteKey(Controller::AdventureKey(8));
      },
      [&run] { run.ShowGameOverItems(3); });
  // Meat and total of the bonus, the unlock, the stars.
  EXPECT_EQ(points.writes(), 4);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 290);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::AdventureKey(7)), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::AdventureKey(8)), -1);
}

}  // namespace
}  // namespace brine
