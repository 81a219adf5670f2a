// The game's static stores start afresh in every engine: each registered its reset with the
// engine, so two engines in sequence need no reset call between them.
#include <gtest/gtest.h>

#include "ads/RemoteConfigManager.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "gamedata/ProgressTally.h"
#include "menus/Menu.h"
#include "platform/core/Engine.h"

namespace brine {
namespace {

TEST(FreshGameStateTest, AStoreChangedInOneEngineIsFreshInTheNext) {
  {
    engine::Engine engine;
    Controller::SetGameType(Constants::GameType::kGameTypeBattles);
    Controller::SetBattleType(Constants::EnemyType::kEnemyShark);
    Controller::adventureNumber = 4;
    Controller::isProVersion = true;
    ProgressTally::AddMeat(30);
    BrinePlayerPrefs::oldEntries.push_back({"key", "value"});
    BrinePlayerPrefs::Callback = [] {};
    RemoteConfigManager::isInitialized = true;
    RemoteConfigManager::CompletionCallback = [] {};
    Menu::storeWarningsShown = 2;
  }
  engine::Engine next;
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeNormal);
  EXPECT_EQ(Controller::GetBattleType(), Constants::EnemyType::kEnemyNone);
  EXPECT_EQ(Controller::adventureNumber, 0);
  EXPECT_FALSE(Controller::isProVersion);
  EXPECT_EQ(ProgressTally::Current().meat, 0);
  EXPECT_TRUE(BrinePlayerPrefs::oldEntries.empty());
  EXPECT_EQ(BrinePlayerPrefs::Callback, nullptr);
  EXPECT_FALSE(RemoteConfigManager::isInitialized);
  EXPECT_EQ(RemoteConfigManager::CompletionCallback, nullptr);
  EXPECT_EQ(Menu::storeWarningsShown, 0u);
}

}  // namespace
}  // namespace brine
