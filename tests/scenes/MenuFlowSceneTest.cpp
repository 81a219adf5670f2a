// The registered scenes end to end, headless: splash -> menu -> gameplay -> home -> menu, the
// menu building without missing-reference lines, and the gameplay upgrades button landing on the
// menu's upgrades panel.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "menus/Menu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/ModelPose.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"

namespace brine {
namespace {

class MenuFlowSceneTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    // The game's own registrations replace the fixture's stand-in scenes.
    RegisterScenes();
  }

  Menu* FindMenu() const {
    engine::GameObject* object = engine::GameObject::Find("Menu");
    return object != nullptr ? object->GetComponent<Menu>() : nullptr;
  }

  // Steps until the named scene is active, at most maxSeconds.
  bool StepUntilScene(const std::string& name, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
      if (ActiveSceneName() == name) return true;
      Step();
    }
    return ActiveSceneName() == name;
  }
};

TEST_F(MenuFlowSceneTest, SplashMenuGameplayHomeMenuRoundTrip) {
  ASSERT_TRUE(engine().LoadSceneNow(SplashSceneBuilder::kSceneName));
  ASSERT_TRUE(StepUntilScene(MenuSceneBuilder::kSceneName, 1.0));
  Step();
  Menu* menu = FindMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(engine::Log::CapturedContains("missing reference"));
  EXPECT_FALSE(engine::Log::CapturedContains("is registered"));
  menu->StartWildPlay();
  ASSERT_TRUE(StepUntilScene(Menu::kGamePlaySceneName, 1.0));
  Step();
  ASSERT_NE(GameController::SharedController(), nullptr);
  EXPECT_EQ(Controller::gameType, Constants::GameType::kGameTypeNormal);
  GameController::SharedController()->HomePressed();
  ASSERT_TRUE(StepUntilScene(MenuSceneBuilder::kSceneName, 2.0));
  Step();
  menu = FindMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->mainMenuTransform->localPosition().x, 0.0f);
}

TEST_F(MenuFlowSceneTest, TheUpgradesPageShowsTheBalanceAndTenSlotsAStat) {
  Controller::UpdateCurrency(250);
  ASSERT_TRUE(engine().LoadSceneNow(MenuSceneBuilder::kSceneName));
  Step();
  engine::GameObject* balance = engine::GameObject::Find("UI/UpgradesMenu/Balance");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->GetComponent<engine::Label>()->text, "250");
  // A purchase moves it with the main page's balance.
  Controller::UpdateCurrency(-100);
  FindMenu()->UpdateData();
  Step();
  EXPECT_EQ(balance->GetComponent<engine::Label>()->text, "150");
  for (const char* stat : {"Strength", "Speed", "Stamina"}) {
    SCOPED_TRACE(stat);
    engine::GameObject* slots =
        engine::GameObject::Find(std::string("UI/UpgradesMenu/") + stat + "Slots");
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->transform()->childCount(), MenuSceneBuilder::kBarsPerStat);
  }
}

TEST_F(MenuFlowSceneTest, GameplayUpgradesButtonLandsOnUpgradesPanel) {
  ASSERT_TRUE(engine().LoadSceneNow(MenuSceneBuilder::kSceneName));
  Step();
  FindMenu()->StartBattle(Constants::EnemyType::kEnemyShark);
  ASSERT_TRUE(StepUntilScene(Menu::kGamePlaySceneName, 1.0));
  Step();
  GameController::SharedController()->UpgradesPressed();
  ASSERT_TRUE(StepUntilScene(MenuSceneBuilder::kSceneName, 2.0));
  Step();
  Menu* menu = FindMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->upgradesMenuTransform->localPosition().x, 0.0f);
  EXPECT_FALSE(Controller::shouldSwitchToUpgrades);
}

}  // namespace
}  // namespace brine

namespace brine {
namespace {

// What the menu's bosses panel shows, as the renderer is handed it: a beaten boss's figure lies
// belly up (rolled half a turn), one not yet beaten stays upright.
TEST_F(MenuFlowSceneTest, BeatenBossLiesBellyUpInTheBossesPanel) {
  ASSERT_TRUE(engine().LoadSceneNow(MenuSceneBuilder::kSceneName));
  Step();
  Controller::UnlockSharkBoss();
  FindMenu()->ShowBossMenu();
  StepSeconds(2.0);
  auto topOf = [](const char* name) {
    engine::GameObject* figure = engine::GameObject::Find(name);
    EXPECT_NE(figure, nullptr) << name;
    if (figure == nullptr) return 0.0f;
    const auto* renderer = figure->GetComponentInChildren<engine::MeshRenderer>();
    const engine::Mesh& mesh = *renderer->mesh;
    const engine::Vector3 back(0.0f, mesh.bounds().max().y, mesh.bounds().center.z);
    return engine::ModelPose::Of(*renderer).Apply(back, engine::MeshPart::kBody).y -
           mesh.bounds().center.y;
  };
  EXPECT_LT(topOf("SharkBoss"), 0.0f) << "beaten: its back turned under";
  EXPECT_GT(topOf("OctopusBoss"), 0.0f) << "not beaten: upright";
}

}  // namespace
}  // namespace brine
