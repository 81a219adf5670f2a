// A process killed while the first run writes its values must not leave a save that claims the
// first run is done but holds stats of 0: every kill point of Init leaves a fresh install or a
// complete one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/StoreFixture.h"
#include "gamesupport/StoreKillPoints.h"
#include "support/KillProcess.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

// Marker plus the seven first-run values.
constexpr int kFirstRunWrites = 8;

const std::vector<std::string> kFirstRunKeys = {
    Controller::firstRunKey,          Controller::rewardVideoKey,
    Controller::strengthKey,          Controller::speedKey,
    Controller::staminaKey,           Controller::speedUpgradePrice,
    Controller::strengthUpgradePrice, Controller::staminaUpgradePrice};

class FirstRunKillTest : public StoreFixture {
 protected:
  static void ExpectCompleteFirstRun() {
    EXPECT_EQ(PlayerPrefs::GetString(Controller::firstRunKey), Controller::firstRunMarker);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::rewardVideoKey), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::strengthKey), 20);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::speedKey), 15);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::staminaKey), 120);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::speedUpgradePrice), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::strengthUpgradePrice), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::staminaUpgradePrice), 100);
  }
};

TEST_F(FirstRunKillTest, KillBetweenAnyTwoWritesLeavesNoMarkerOrAllValues) {
  brine_test::StoreKillPoints points(folder, kFirstRunKeys);
  // This process never ran Init, so each child starts as a fresh process would.
  points.Check([] { PlayerPrefs::DeleteAll(); }, [] { Controller::Init(); });
  EXPECT_EQ(points.writes(), kFirstRunWrites);
  ExpectCompleteFirstRun();
  // A start after the complete first run changes nothing.
  Restart();
  Controller::Init();
  ExpectCompleteFirstRun();
}

TEST_F(FirstRunKillTest, KillAfterSetIntKeepsTheValue) {
  PlayerPrefs::Close();
  ASSERT_TRUE(engine_test::RunAndKill([this] {
    PlayerPrefs::Open(folder);
    BrinePlayerPrefs::SetInt(Controller::currencyKey, 4321);
  }));
  PlayerPrefs::Open(folder);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 4321);
}

}  // namespace
}  // namespace brine
