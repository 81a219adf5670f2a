// Scene flow components: the background arrangement alternating across visits and launches, the
// splash moving on to the menu only from the older-save callback, the self-removing depth marker
// and the adventure number read from a button name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/Controller.h"
#include "menus/FixPanelDepth.h"
#include "menus/LiveSceneHandler.h"
#include "menus/MenuClickHandler.h"
#include "menus/MenuStoreFixture.h"
#include "menus/Splash.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/legacy/IOSPrefsBridge.h"

namespace brine {
namespace {

using engine::GameObject;

// Each VisitMenu loads a new scene, so the only thing carried from one visit to the next is the
// value in the store.
class SceneFlowTest : public brine_test::MenuStoreFixture {
 protected:
  // Loads a scene with two hidden arrangements under a LiveSceneHandler; returns which are shown.
  std::vector<bool> VisitMenu() {
    // Filled by the scene callback and read after the load. Both objects start hidden, so a true
    // in the result can come only from the handler.
    std::vector<GameObject*> arrangements;
    LoadScene("Live", [&arrangements] {
      auto* handler = GameObject::Create("LiveScene")->AddComponent<LiveSceneHandler>();
      for (const char* name : {"Arrangement0", "Arrangement1"}) {
        GameObject* arrangement = GameObject::Create(name);
        arrangement->SetActive(false);
        handler->liveCombinations.push_back(arrangement);
        arrangements.push_back(arrangement);
      }
    });
    std::vector<bool> shown;
    for (GameObject* arrangement : arrangements) shown.push_back(arrangement->activeSelf());
    return shown;
  }
};

TEST_F(SceneFlowTest, BackgroundArrangementAlternatesAcrossVisitsAndLaunches) {
  // An unset value shows the first arrangement and a visit stores the index for the next one, so
  // the sequence runs 0, 1, 0, 1.
  const std::vector<std::vector<bool>> expected = {
      {true, false}, {false, true}, {true, false}, {false, true}};
  for (size_t visit = 0; visit < expected.size(); ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    // The third visit comes after a relaunch: the value must come from the save.
    if (visit == 2) Relaunch();
    EXPECT_EQ(VisitMenu(), expected[visit]);
  }
}

// With two arrangements the index after 1 wraps round to 0.
TEST_F(SceneFlowTest, StoredValueOneShowsSecondArrangementAndStoresZero) {
  Controller::SetValue(Controller::combinationKey, 1);
  EXPECT_EQ(VisitMenu(), (std::vector<bool>{false, true}));
  EXPECT_EQ(Controller::GetCombinationValue(), 0);
}

TEST_F(SceneFlowTest, DamagedCombinationValueLogsAndStartsOverFromTheFirst) {
  // One value past the last arrangement and one below zero, so both ends of the range are checked
  // before the list is indexed.
  for (int32_t stored : {7, -3}) {
    SCOPED_TRACE(stored);
    Controller::SetValue(Controller::combinationKey, stored);
    // Without this the message from the first value would satisfy the check for the second.
    engine::Log::ClearCaptured();
    EXPECT_EQ(VisitMenu(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine::Log::CapturedContains("no background arrangement"));
    // The fallback also repairs the save: after showing the first arrangement the next visit moves
    // on to the second.
    EXPECT_EQ(VisitMenu(), (std::vector<bool>{false, true}));
  }
}

// Here both objects start active. The handler only switches the chosen one on, so an arrangement
// meant to be hidden must already be inactive in the scene.
TEST_F(SceneFlowTest, OtherArrangementsKeepTheirSceneState) {
  GameObject* second = nullptr;
  LoadScene("Live", [&second] {
    auto* handler = GameObject::Create("LiveScene")->AddComponent<LiveSceneHandler>();
    handler->liveCombinations.push_back(GameObject::Create("Arrangement0"));
    second = GameObject::Create("Arrangement1");
    handler->liveCombinations.push_back(second);
  });
  EXPECT_TRUE(second->activeSelf());
}

// Replaces the menu with a counter that also notes how many older entries were present when the
// menu was loaded.
class SplashTest : public SceneFlowTest {
 protected:
  void SetUp() override {
    SceneFlowTest::SetUp();
    engine::SceneManager::RegisterScene(Splash::kMenuSceneName, [this] {
      ++menuLoads;
      // Taken inside the load, because a count read at the end of the test could not tell entries
      // that came before the menu from those that came after.
      oldEntriesAtMenu = BrinePlayerPrefs::oldEntries.size();
    });
  }
  void LoadSplash() {
    LoadScene("Splash", [] { GameObject::Create("Splash")->AddComponent<Splash>(); });
  }

  int menuLoads = 0;
  size_t oldEntriesAtMenu = 0;
};

TEST_F(SplashTest, LoadsTheMenuOnceOnEveryPlatform) {
  for (auto platform : {engine::RuntimePlatform::kDesktop, engine::RuntimePlatform::kAndroid,
                        engine::RuntimePlatform::kIPhone}) {
    SCOPED_TRACE(engine::Application::PlatformName(platform));
    engine::Application::SetPlatform(platform);
    menuLoads = 0;
    LoadSplash();
    // The load takes effect at the end of a frame, never inside the splash's creation.
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Splash");
    // Gives the older-save callback and the scene change it asks for time to happen, and would
    // expose a second load.
    Step(2);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), Splash::kMenuSceneName);
  }
}

// Checks the order of events on the iPhone path: the delivered entries must be in the list by the
// time the menu is built.
TEST_F(SplashTest, IPhoneMenuComesAfterTheOlderEntriesArrived) {
  const std::string delivery = folder + "/ios_delivery.txt";
  {
    std::FILE* file = std::fopen(delivery.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Kkalsdklasdkasl~Other^%241%24~%242%24", file);
    std::fclose(file);
  }
  // The path and the platform are set before the splash exists, since its start is what sets the
  // import going.
  engine::IOSPrefsBridge::SetDeliveryFilePath(delivery);
  engine::Application::SetPlatform(engine::RuntimePlatform::kIPhone);
  LoadSplash();
  Step(2);
  // The path is shared static state, so it is changed back before the checks and not left pointing
  // at this test's file.
  engine::IOSPrefsBridge::SetDeliveryFilePath("");
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(oldEntriesAtMenu, 2u);
}

TEST_F(SceneFlowTest, FixPanelDepthRemovesItselfOnly) {
  GameObject* panel = nullptr;
  LoadScene("Depth", [&panel] {
    panel = GameObject::Create("Panel");
    panel->AddComponent<FixPanelDepth>();
  });
  // One frame lets the removal take effect. Only the marker component may go; destroying its
  // object would take the whole panel with it.
  Step();
  EXPECT_EQ(panel->GetComponent<FixPanelDepth>(), nullptr);
  EXPECT_TRUE(panel->isAlive());
  EXPECT_TRUE(panel->activeSelf());
}

// Zero means that no number was found. A letter between the underscore and the digit spoils the
// name, so LevelButton_x9 gives 0, while Level9, which has no underscore, still gives 9.
TEST(AdventureNumberFromName, ReadsOneOrTwoTrailingDigits) {
  const struct {
    const char* name;
    int32_t number;
  } cases[] = {
      {"LevelButton_7", 7},  {"LevelButton_12", 12}, {"LevelButton_1", 1},
      {"LevelButton_X", 0},  {"LevelButton_1a", 0},  {"", 0},
      {"LevelButton_x9", 0}, {"Level9", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MenuClickHandler::AdventureNumberFromName(c.name), c.number);
  }
}

}  // namespace
}  // namespace brine
