#include "gamedata/RunSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/Controller.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

class RunSettingsTest : public engine_test::EngineFixture {};

// The gameplay load's settings become the run Controller holds; a load without any plays on
// with the run held, and settings of another kind are a loud fault that changes nothing.
TEST_F(RunSettingsTest, TheLoadsSettingsBecomeTheRunAndAnythingElseKeepsTheRunHeld) {
  EXPECT_TRUE(RunSettings::TakeFrom(
      RunSettings{Constants::GameType::kGameTypeBattles, Constants::EnemyType::kEnemyShark, 0}));
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeBattles);
  EXPECT_EQ(Controller::GetBattleType(), Constants::EnemyType::kEnemyShark);

  EXPECT_FALSE(RunSettings::TakeFrom({}));
  EXPECT_FALSE(RunSettings::TakeFrom(std::string("adventure 3")));
  EXPECT_TRUE(engine::Log::CapturedContains("not run settings"));
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeBattles);

  EXPECT_TRUE(RunSettings::TakeFrom(RunSettings{Constants::GameType::kGameTypeAdventures,
                                                Constants::EnemyType::kEnemyNone, 3}));
  EXPECT_EQ(Controller::GetGameType(), Constants::GameType::kGameTypeAdventures);
  EXPECT_EQ(Controller::adventureNumber, 3);
}

}  // namespace
}  // namespace brine
