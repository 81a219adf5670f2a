// A purchase is one change of the save: a process killed at any of its writes leaves the meat,
// the stat and its price (or the meat and the next video value) all as before or all as after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/Controller.h"
#include "gamesupport/StoreKillPoints.h"
#include "menus/Menu.h"
#include "menus/MenuStoreFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

class PurchaseKillPointsTest : public brine_test::MenuStoreFixture {
 protected:
  void SetUp() override {
    MenuStoreFixture::SetUp();
    engine::SceneManager::RegisterScene(Menu::kGamePlaySceneName, [] {});
    LoadScene(MenuSceneBuilder::kSceneName, [this] { scene = MenuSceneBuilder::Build(); });
    Step();
  }

  MenuSceneBuilder scene;
};

TEST_F(PurchaseKillPointsTest, EveryUpgradeLandsWholeOrNotAtAll) {
  const struct {
    const char* name;
    const std::string& statKey;
    const std::string& priceKey;
    void (Menu::*upgrade)();
  } upgrades[] = {
      {"strength", Controller::strengthKey, Controller::strengthUpgradePrice,
       &Menu::UpgradeStength},
      {"speed", Controller::speedKey, Controller::speedUpgradePrice, &Menu::UpgradeSpeed},
      {"stamina", Controller::staminaKey, Controller::staminaUpgradePrice, &Menu::UpgradeStamina},
  };
  for (const auto& upgrade : upgrades) {
    SCOPED_TRACE(upgrade.name);
    brine_test::StoreKillPoints points(
        folder,
        {Controller::currencyKey, Controller::totalCurrencyKey, upgrade.statKey, upgrade.priceKey});
    Menu* menu = scene.menu;
    points.Check(
        [&] {
          PlayerPrefs::SetInt(Controller::currencyKey, 1000);
          PlayerPrefs::SetInt(Controller::totalCurrencyKey, 1000);
          PlayerPrefs::SetInt(upgrade.statKey, 20);
          PlayerPrefs::SetInt(upgrade.priceKey, 100);
        },
        [&] { (menu->*upgrade.upgrade)(); });
    // Meat, stat and price: three writes, each a point where the process can be killed.
    EXPECT_EQ(points.writes(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 900);
    EXPECT_EQ(PlayerPrefs::GetInt(upgrade.priceKey), 200);
  }
}

TEST_F(PurchaseKillPointsTest, RewardedVideoPaysAndAdvancesItsValueTogether) {
  brine_test::StoreKillPoints points(
      folder, {Controller::currencyKey, Controller::totalCurrencyKey, Controller::rewardVideoKey});
  points.Check(
      [] {
        PlayerPrefs::SetInt(Controller::currencyKey, 50);
        PlayerPrefs::SetInt(Controller::totalCurrencyKey, 70);
        PlayerPrefs::SetInt(Controller::rewardVideoKey, 400);
      },
      [this] { scene.menu->RewardedVideoComplete(); });
  EXPECT_EQ(points.writes(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::currencyKey), 450);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::totalCurrencyKey), 470);
  EXPECT_EQ(PlayerPrefs::GetInt(Controller::rewardVideoKey), 600);
}

}  // namespace
}  // namespace brine
