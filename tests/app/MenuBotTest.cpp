// The menu bot in the game's own "MenuScene": it reaches the run it was asked for through the
// menu's real buttons, shops only with the meat on screen, and turns away from a locked
// adventure without starting anything.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/MenuBot.h"
#include "gamedata/Controller.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/Menu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

using EnemyType = Constants::EnemyType;
using GameType = Constants::GameType;

class MenuBotTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    RegisterScenes();
    // Built here so that the test can read the buttons the bot pressed.
    engine::SceneManager::RegisterScene(MenuSceneBuilder::kSceneName,
                                        [this] { menu = MenuSceneBuilder::Build(); });
  }

  // Opens the menu with the bot in it and steps until the gameplay scene is active or the bot
  // gave up, at most maxSeconds. The menu's buttons go with their scene, so their clicks are
  // read after every menu frame.
  void Run(MenuChoice choice, double maxSeconds = 20.0) {
    ASSERT_TRUE(engine().LoadSceneNow(MenuSceneBuilder::kSceneName));
    // Taps go through the script, as in a session that is recorded.
    engine::Ref<MenuBot> bot(
        engine::GameObject::Create("MenuBot")->AddComponent<MenuBot>(choice, &input()));
    clicks.clear();
    hasGivenUp = false;
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
      Step();
      if (ActiveSceneName() != MenuSceneBuilder::kSceneName) break;
      for (engine::Button* button : menu.buttons) {
        engine::Transform* panel = button->transform();
        while (panel->parent() != nullptr && panel->parent() != menu.root->transform()) {
          panel = panel->parent();
        }
        clicks[panel->gameObject()->name() + "/" + button->name()] = button->clickCount();
      }
      hasGivenUp = bot->hasGivenUp();
      upgradesBought = bot->upgradesBought();
      reason = bot->reason();
      if (hasGivenUp) break;
    }
  }

  int Clicks(const std::string& panel, const std::string& button) const {
    const auto found = clicks.find(panel + "/" + button);
    return found != clicks.end() ? found->second : -1;
  }

  MenuSceneBuilder menu;
  std::map<std::string, int> clicks;
  bool hasGivenUp = false;
  int upgradesBought = 0;
  std::string reason;
};

TEST_F(MenuBotTest, EachGameTypeIsStartedThroughItsOwnButtons) {
  const struct {
    MenuChoice choice;
    const char* panel;
    const char* button;
  } cases[] = {
      {{GameType::kGameTypeNormal, EnemyType::kEnemyNone, 0, false}, "MainMenu", "WildPlayButton"},
      {{GameType::kGameTypeBattles, EnemyType::kEnemyOctopus, 0, false},
       "BattlesMenu",
       "BattleButton_4"},
      {{GameType::kGameTypeAdventures, EnemyType::kEnemyNone, 1, false},
       "AdventuresMenu",
       "LevelButton_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Run(c.choice);
    ASSERT_EQ(ActiveSceneName(), kGameplaySceneName) << reason;
    EXPECT_EQ(Controller::gameType, c.choice.gameType);
    if (c.choice.gameType == GameType::kGameTypeBattles) {
      EXPECT_EQ(Controller::battleType, c.choice.battleType);
    }
    if (c.choice.gameType == GameType::kGameTypeAdventures) {
      EXPECT_EQ(Controller::adventureNumber, c.choice.adventureNumber);
    }
    // The menu was left by the run's button, pressed once; the bot went through the menu.
    EXPECT_EQ(Clicks(c.panel, c.button), 1);
    EXPECT_FALSE(engine::Log::CapturedContains("did not click"));
  }
}

TEST_F(MenuBotTest, ShopsCheapestFirstWithTheMeatOnScreenThenStarts) {
  Controller::Init();
  // 250 meat: the first strength upgrade (100) doubles its price, so speed (100) comes next and
  // 50 is left, too little for stamina.
  engine::PlayerPrefs::SetInt(Controller::currencyKey, 250);
  Run({GameType::kGameTypeNormal, EnemyType::kEnemyNone, 0, true});
  ASSERT_EQ(ActiveSceneName(), kGameplaySceneName) << reason;
  EXPECT_EQ(Controller::GetCurrency(), 50);
  EXPECT_EQ(Controller::GetStrength(),
            Controller::strengthStartingValue + Controller::strengthIncreaseValue);
  EXPECT_GT(Controller::GetSpeed(), Controller::speedStartingValue);
  EXPECT_EQ(Controller::GetStamina(), Controller::staminaStartingValue);
  EXPECT_EQ(Clicks("UpgradesMenu", "StrengthUpgradeButton"), 1);
  EXPECT_EQ(Clicks("UpgradesMenu", "SpeedUpgradeButton"), 1);
  EXPECT_EQ(Clicks("UpgradesMenu", "StaminaUpgradeButton"), 0) << "it could not afford it";
  EXPECT_EQ(Clicks("UpgradesMenu", "BackButton"), 1);
  EXPECT_FALSE(engine::Log::CapturedContains("did not click"));
  EXPECT_EQ(upgradesBought, 2) << "an upgrade counts once its click landed";
}

// Offline no video is ready: the menu says so in a popup, which the bot closes before it starts.
TEST_F(MenuBotTest, AsksForAVideoOnceThenClosesTheAnswerAndStarts) {
  MenuChoice choice;
  choice.isWatchingVideo = true;
  Run(choice);
  ASSERT_EQ(ActiveSceneName(), kGameplaySceneName) << reason;
  EXPECT_EQ(Clicks("MainMenu", "VideoButton"), 1);
  EXPECT_EQ(Clicks("MainMenu", "WildPlayButton"), 1);
}

TEST_F(MenuBotTest, LockedAdventureIsNotTappedAndNothingStarts) {
  Run({GameType::kGameTypeAdventures, EnemyType::kEnemyNone, 5, false});
  ASSERT_TRUE(hasGivenUp);
  EXPECT_EQ(reason, "adventure 5 is locked; the menu would not start it");
  EXPECT_EQ(ActiveSceneName(), MenuSceneBuilder::kSceneName);
  EXPECT_EQ(Clicks("AdventuresMenu", "LevelButton_5"), 0);
  EXPECT_EQ(Controller::gameType, GameType::kGameTypeNormal) << "no run settings written";
}

}  // namespace
}  // namespace brine
