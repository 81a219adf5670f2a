// The main menu on its real scene: fresh-install labels and bars, upgrades charging meat and the
// refusal with the popup, the level-10 hiding of upgrade controls, rewarded videos, game starts
// loading the gameplay scene once after the closing slide, the popup refusing moves, the instant
// upgrades panel, and Escape quitting.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "menus/Menu.h"
#include "menus/MenuStoreFixture.h"
#include "menus/Popup.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

using EnemyType = Constants::EnemyType;
using GameType = Constants::GameType;

// The fixture loads the menu through its scene builder and keeps the builder in scene, so tests
// reach the menu, the popup and named buttons without searching the object tree. The gameplay
// scene is replaced by a counter that remembers what it was handed.
class MenuTest : public brine_test::MenuStoreFixture {
 protected:
  // The base SetUp runs first, then the gameplay name is registered, because a game start in any
  // test here ends in a load by that name.
  void SetUp() override {
    MenuStoreFixture::SetUp();
    engine::SceneManager::RegisterScene(Menu::kGamePlaySceneName, [this](const std::any& run) {
      ++gameplayLoads;
      loadedRun = run;
    });
  }

  // Building inside the callback puts the objects into the scene being loaded. The single frame
  // lets the menu run once before a test reads it. Each call replaces scene, so a Menu pointer
  // taken before a second LoadMenu must not be used after it.
  void LoadMenu() {
    LoadScene(MenuSceneBuilder::kSceneName, [this] { scene = MenuSceneBuilder::Build(); });
    Step();
  }

  // Adds activeSelf of each direct child as 0 or 1. Parents are ignored, so the count is right
  // even while the upgrades panel itself is not on view.
  int LitBars(engine::Transform* group) const {
    int lit = 0;
    for (int i = 0; i < group->childCount(); ++i)
      lit += group->GetChild(i)->gameObject()->activeSelf();
    return lit;
  }

  // Looks at the label's parent, because an upgrade control is hidden as a whole by its parent
  // object and the label's own active flag would not show it.
  bool ControlShown(engine::Label* price) const {
    return price->transform()->parent()->gameObject()->activeSelf();
  }

  // The ASSERT returns from this helper only, so after a missing button the calling test carries
  // on with its failure recorded. Click must report true even when the menu refuses the action:
  // the refusals tested here come from the menu, not from a dead button.
  void Click(const std::string& panel, const std::string& button) {
    engine::Button* target = scene.FindButton(panel, button);
    ASSERT_NE(target, nullptr) << panel << "/" << button;
    EXPECT_TRUE(target->Click());
  }

  MenuSceneBuilder scene;
  int gameplayLoads = 0;
  // What the last gameplay load was handed.
  std::any loadedRun;
};

TEST_F(MenuTest, FreshInstallShowsZeroesOneBarAndStartingPrices) {
  LoadMenu();
  Menu* menu = scene.menu;
  EXPECT_EQ(menu->totalKillsLabel->text, "0");
  EXPECT_EQ(menu->totalCurrencyLabel->text, "0");
  EXPECT_EQ(menu->availableCurrencyLabel->text, "0");
  // The first reward, the same 100 that starts the payment sequence tested further down.
  EXPECT_EQ(menu->rewardVideoLabel->text, "100");
  for (engine::Transform* group :
       {menu->strengthBarGroup.get(), menu->speedBarGroup.get(), menu->staminaBarGroup.get()}) {
    // One lit bar stands for the starting level, not for one purchase already made.
    EXPECT_EQ(LitBars(group), 1);
  }
  for (engine::Label* price :
       {menu->strengthUpgradePriceLabel.get(), menu->speedUpgradePriceLabel.get(),
        menu->staminaUpgradePriceLabel.get()}) {
    EXPECT_EQ(price->text, "100");
  }
  // Captured log text includes what was written during the load, so a reference left unset by the
  // scene builder fails here even if the labels above read correctly.
  EXPECT_FALSE(engine::Log::CapturedContains("missing reference"));
}

// Each kind gets a count of its own, its type value times 10, so a count that lands beside the
// wrong caption cannot match by chance.
TEST_F(MenuTest, KillsPanelCountsEachKindUnderItsOwnCaption) {
  // Kills are stored by counter number, not creature type; a caption laid out by type would put
  // the shark's kills next to another kind.
  const struct {
    EnemyType type;
    const char* caption;
  } kinds[] = {
      {EnemyType::kEnemyClownFish, "Clown fish"}, {EnemyType::kEnemyPufferFish, "Puffer fish"},
      {EnemyType::kEnemySeaHorse, "Sea horse"},   {EnemyType::kEnemyOctopus, "Octopus"},
      {EnemyType::kEnemyStingray, "Stingray"},    {EnemyType::kEnemySeaGull, "Sea gull"},
      {EnemyType::kEnemyShark, "Shark"},          {EnemyType::kEnemyTurtle, "Turtle"},
      {EnemyType::kEnemyDolphin, "Dolphin"},
  };
  LoadMenu();
  for (const auto& kind : kinds) {
    // Writes through the type-to-counter mapping and reads back by caption below, so the mapping
    // and the panel layout have to agree.
    Controller::UpdateKills(GameController::GetEnemyTypeNumber(kind.type),
                            static_cast<int32_t>(kind.type) * 10);
  }
  // The kills were changed in the store while the menu was already up, so the labels must be
  // refreshed before they are read.
  scene.menu->UpdateData();
  std::vector<engine::Label*> captions;
  engine::Transform* panel = scene.menu->killsMenuTransform;
  for (int i = 0; i < panel->childCount(); ++i) {
    engine::Transform* child = panel->GetChild(i);
    // Captions are told apart from the panel's other children by object name and are collected in
    // child order. That order has to match killCounterLabels, since the two lists are paired by
    // index.
    if (child->gameObject()->name() == "KindCaption")
      captions.push_back(child->GetComponent<engine::Label>());
  }
  // Equal sizes make a caption's index valid for the counter labels too.
  ASSERT_EQ(captions.size(), scene.menu->killCounterLabels.size());
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.caption);
    // The list size means not found; the ASSERT_LT after the search turns a missing caption into a
    // failure instead of an out-of-range read.
    size_t slot = captions.size();
    for (size_t i = 0; i < captions.size(); ++i) {
      if (captions[i]->text == kind.caption) slot = i;
    }
    ASSERT_LT(slot, captions.size());
    EXPECT_EQ(scene.menu->killCounterLabels[slot]->text,
              std::to_string(static_cast<int32_t>(kind.type) * 10));
  }
  // Counter 1 counts stingrays, counter 9 clown fish.
  EXPECT_EQ(captions.front()->text, "Stingray");
  EXPECT_EQ(captions.back()->text, "Clown fish");
}

// Covers the boundary where the meat equals the price: 100 pays for an upgrade costing 100 and
// leaves 0. The next one costs 200, so it must be refused without touching the stat or the meat.
TEST_F(MenuTest, UpgradeWithExactPriceSpendsAllThenShowsLowMeatPopup) {
  LoadMenu();
  // UpdateCurrency adds to the balance, so a fresh store ends up with exactly the starting price.
  Controller::UpdateCurrency(100);
  Click("UpgradesMenu", "StrengthUpgradeButton");
  Menu* menu = scene.menu;
  EXPECT_EQ(Controller::GetCurrency(), 0);
  EXPECT_EQ(Controller::GetStrength(), 26);
  EXPECT_EQ(LitBars(menu->strengthBarGroup), 2);
  EXPECT_EQ(menu->strengthUpgradePriceLabel->text, "200");
  EXPECT_FALSE(menu->IsPopupShowing());

  // The button is still there and clickable with no meat; only the outcome differs.
  Click("UpgradesMenu", "StrengthUpgradeButton");
  EXPECT_EQ(Controller::GetStrength(), 26);
  EXPECT_EQ(Controller::GetCurrency(), 0);
  ASSERT_TRUE(menu->IsPopupShowing());
  // No network offers a video, so the popup does not promise one.
  EXPECT_EQ(scene.popup->messageLabel->text, Menu::kLowMeatText);
  Click("UpgradesPopup", "PopupButton");
  EXPECT_FALSE(menu->IsPopupShowing());
}

TEST_F(MenuTest, UpgradeControlDisappearsAtLevelTen) {
  LoadMenu();
  Menu* menu = scene.menu;
  // The starting value is level one, so nine increases make level ten, which matches the ten lit
  // bars expected below.
  Controller::SetSpeed(Controller::speedStartingValue + 9 * Controller::speedIncreaseValue);
  // Enough meat for an upgrade, so a hidden control can only be due to the level.
  Controller::UpdateCurrency(1000);
  menu->UpdateData();
  EXPECT_FALSE(ControlShown(menu->speedUpgradePriceLabel));
  // Strength is still at its first level, which shows that hiding is decided for each stat
  // separately.
  EXPECT_TRUE(ControlShown(menu->strengthUpgradePriceLabel));
  EXPECT_EQ(LitBars(menu->speedBarGroup), 10);
}

TEST_F(MenuTest, RewardedVideosPayTheValueAndAdvanceIt) {
  LoadMenu();
  Menu* menu = scene.menu;
  int32_t expectedMeat = 0;
  // The value climbs to 1000 and stays there, which is why 1000 is listed twice. The payments add
  // up to 4100 by the end.
  for (int32_t pays : {100, 200, 400, 600, 800, 1000, 1000}) {
    SCOPED_TRACE(pays);
    // Read before the payment: the label must announce what the coming video pays, not what the
    // last one paid.
    EXPECT_EQ(menu->rewardVideoLabel->text, std::to_string(pays));
    // Called directly, without an ad network, so only the payment and the advance are tested.
    menu->RewardedVideoComplete();
    expectedMeat += pays;
    EXPECT_EQ(Controller::GetCurrency(), expectedMeat);
    EXPECT_EQ(menu->availableCurrencyLabel->text, std::to_string(expectedMeat));
  }
}

// No ads facade is installed here, so the request has nowhere to go. The reward value must stay at
// 100, since a video that was never shown may not advance it.
TEST_F(MenuTest, VideoUnavailableShowsPopupAndChangesNothing) {
  LoadMenu();
  Click("MainMenu", "VideoButton");
  ASSERT_TRUE(scene.menu->IsPopupShowing());
  EXPECT_EQ(scene.popup->messageLabel->text, Menu::kNoVideoText);
  EXPECT_EQ(Controller::GetCurrency(), 0);
  EXPECT_EQ(Controller::GetRewardVideoValue(), 100);
}

TEST_F(MenuTest, VideoPaysOnlyWhenWatchedToTheEndAndNotBehindThePopup) {
  LoadMenu();
  // A network stand-in that always has a video and counts the requests it gets.
  int requests = 0;
  // The network's functions refer to the local request counter, so the facade must not be used
  // once this test has returned.
  auto* facade = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  AdsManager::AdsData network;
  network.IsRewardedVideoAdAvailable = [] { return true; };
  network.ShowRewardedVideoAd = [&requests] {
    ++requests;
    return true;
  };
  facade->adsData.push_back(network);
  AdsManager::instance = facade;
  Menu* menu = scene.menu;

  Click("MainMenu", "VideoButton");
  ASSERT_EQ(requests, 1);
  // A request leaves its completion callback on the facade. The test calls it in the network's
  // place, with false for a video closed early and true for one watched through.
  ASSERT_TRUE(facade->RewardedVideoCallback);
  // Closed early.
  facade->RewardedVideoCallback(false);
  EXPECT_EQ(Controller::GetCurrency(), 0);
  EXPECT_EQ(Controller::GetRewardVideoValue(), 100);
  EXPECT_FALSE(menu->IsPopupShowing());

  // An early close must not block the next request, and the reward must still be the first one,
  // 100.
  Click("MainMenu", "VideoButton");
  ASSERT_EQ(requests, 2);
  facade->RewardedVideoCallback(true);
  EXPECT_EQ(Controller::GetCurrency(), 100);
  EXPECT_EQ(menu->availableCurrencyLabel->text, "100");
  EXPECT_EQ(menu->rewardVideoLabel->text, "200");

  // The low-meat popup now offers the video, and while it shows no video is asked for.
  Controller::UpdateCurrency(-100);
  // The balance is back at zero, so this call is refused and brings up the popup. The text differs
  // from the one without a network because a video can now be had.
  menu->UpgradeStamina();
  ASSERT_TRUE(menu->IsPopupShowing());
  EXPECT_EQ(scene.popup->messageLabel->text, Menu::kLowMeatWithVideoText);
  Click("UpgradesMenu", "VideoButton");
  // The click itself was accepted, but the count stays at 2 because the menu stopped it before the
  // network.
  EXPECT_EQ(requests, 2);
  // The instance is static and would otherwise outlive the local counter its network refers to.
  AdsManager::instance.reset();
}

TEST_F(MenuTest, EachGameStartLoadsGameplayOnceAfterTheSlideHandingItTheRunSettings) {
  // A mode that has no opponent carries kEnemyNone, and one that has no level carries adventure 0,
  // so leftovers from another mode show up as mismatches.
  struct Case {
    const char* name;
    const char* panel;
    const char* button;
    GameType type;
    EnemyType battle;
    int32_t adventure;
  };
  const Case cases[] = {
      {"wild", "MainMenu", "WildPlayButton", GameType::kGameTypeNormal, EnemyType::kEnemyNone, 0},
      {"battle", "BattlesMenu", "BattleButton_7", GameType::kGameTypeBattles,
       EnemyType::kEnemyShark, 0},
      {"adventure", "AdventuresMenu", "LevelButton_1", GameType::kGameTypeAdventures,
       EnemyType::kEnemyNone, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameplayLoads = 0;
    // Emptied for each case so that the run of the previous case cannot pass for this one.
    loadedRun.reset();
    // The previous case ended in the gameplay scene, so the menu is built anew for each start.
    LoadMenu();
    Click(c.panel, c.button);
    // Still sliding: the gameplay scene waits for the end of the 0.5 s slide.
    StepSeconds(0.4);
    EXPECT_EQ(gameplayLoads, 0);
    // Now 0.7 s after the click, well past the slide. A count of exactly one also shows that the
    // later frames do not load again.
    StepSeconds(0.3);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), Menu::kGamePlaySceneName);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so the assert below can report it.
    const auto* run = std::any_cast<RunSettings>(&loadedRun);
    ASSERT_NE(run, nullptr) << "the load was handed no run settings";
    EXPECT_EQ(run->gameType, c.type);
    EXPECT_EQ(run->battleType, c.battle);
    EXPECT_EQ(run->adventureNumber, c.adventure);
    // The menu leaves the store's run alone: only the load's builder takes the settings.
    EXPECT_EQ(Controller::gameType, GameType::kGameTypeNormal);
  }
}

TEST_F(MenuTest, LockedAdventureOnlyLogs) {
  LoadMenu();
  Click("AdventuresMenu", "LevelButton_2");
  EXPECT_TRUE(engine::Log::CapturedContains("still locked 2"));
  // Twice the length of a slide, so a start that had been accepted would have loaded by now.
  StepSeconds(1.0);
  EXPECT_EQ(gameplayLoads, 0);
  EXPECT_EQ(scene.menu->sceneToLoad, "");
}

// The popup guards in two ways: no panel moves while it shows, and a refused start leaves no scene
// name behind for a later slide to load.
TEST_F(MenuTest, PopupShowingRefusesPanelMovesAndGameStarts) {
  LoadMenu();
  Menu* menu = scene.menu;
  menu->ShowLowMeatPopup();
  Click("MainMenu", "KillsButton");
  Click("MainMenu", "WildPlayButton");
  StepSeconds(1.0);
  // Zero is the on-screen position; the kills panel must still be at its resting place on the
  // negative side.
  EXPECT_EQ(menu->mainMenuTransform->localPosition().x, 0.0f);
  EXPECT_EQ(menu->killsMenuTransform->localPosition().x, menu->XNegValue);
  EXPECT_EQ(gameplayLoads, 0);

  // The refused start must not load the run at the end of the next, unrelated slide.
  Click("UpgradesPopup", "PopupButton");
  Click("MainMenu", "KillsButton");
  StepSeconds(1.0);
  // A load would have ended the menu scene, so nothing of the menu is read before this.
  ASSERT_EQ(gameplayLoads, 0);
  EXPECT_EQ(menu->killsMenuTransform->localPosition().x, 0.0f);
  // An empty name means no load is waiting for the end of a slide.
  EXPECT_EQ(menu->sceneToLoad, "");
}

// The main panel leaves to the positive side while the kills panel comes in from the negative
// side, and going back reverses both. Positions are compared exactly after 0.6 s, so a slide must
// end on its target and not merely near it.
TEST_F(MenuTest, SlidesMovePanelsAndBack) {
  LoadMenu();
  Menu* menu = scene.menu;
  Click("MainMenu", "KillsButton");
  StepSeconds(0.6);
  EXPECT_EQ(menu->mainMenuTransform->localPosition().x, menu->XPosValue);
  EXPECT_EQ(menu->killsMenuTransform->localPosition().x, 0.0f);
  Click("KillsMenu", "BackButton");
  StepSeconds(0.6);
  EXPECT_EQ(menu->mainMenuTransform->localPosition().x, 0.0f);
  EXPECT_EQ(menu->killsMenuTransform->localPosition().x, menu->XNegValue);
}

TEST_F(MenuTest, SwitchToUpgradesOpensUpgradesPanelAtOnce) {
  // Set before the load, because the menu takes the flag while it starts up.
  Controller::shouldSwitchToUpgrades = true;
  LoadMenu();
  // The flag is used up by one load, so the next menu opens on its main panel.
  EXPECT_FALSE(Controller::shouldSwitchToUpgrades);
  // Only the frame inside LoadMenu has passed, far less than a slide, so the panels were placed
  // directly.
  EXPECT_EQ(scene.menu->upgradesMenuTransform->localPosition().x, 0.0f);
  EXPECT_EQ(scene.menu->mainMenuTransform->localPosition().x, scene.menu->XPosValue);
}

TEST_F(MenuTest, EscapeQuits) {
  LoadMenu();
  // The key press is scheduled by frame number for the next frame; the three steps below carry the
  // engine past it.
  engine().GetSystem<engine::InputSystem>().UseScriptedInput().TapKey(
      engine::Time::frameCount() + 1, engine::KeyCode::Escape);
  Step(3);
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

}  // namespace
}  // namespace brine
