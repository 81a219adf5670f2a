// The player hears when the save cannot keep the progress or a damaged save was put aside: the
// menu says so once, in its popup, and not again at every visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/Menu.h"
#include "menus/MenuStoreFixture.h"
#include "menus/Popup.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Label.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

using engine::PlayerPrefs;

class MenuStoreWarningTest : public brine_test::MenuStoreFixture {
 protected:
  void SetUp() override {
    MenuStoreFixture::SetUp();
    engine::SceneManager::RegisterScene(Menu::kGamePlaySceneName, [] {});
  }

  void LoadMenu() {
    LoadScene(MenuSceneBuilder::kSceneName, [this] { scene = MenuSceneBuilder::Build(); });
    Step();
  }

  // The popup's text, or empty when it is not showing.
  std::string PopupText() const {
    return scene.menu->IsPopupShowing() ? scene.popup->messageLabel->text : "";
  }

  MenuSceneBuilder scene;
};

TEST_F(MenuStoreWarningTest, HealthySaveShowsNoPopup) {
  LoadMenu();
  EXPECT_EQ(PopupText(), "");
}

TEST_F(MenuStoreWarningTest, ProgressThatCannotBeSavedIsToldOnce) {
  std::ofstream(folder + "/a-file") << "x";
  PlayerPrefs::Open(folder + "/a-file/save");
  ASSERT_TRUE(PlayerPrefs::isInMemory());
  LoadMenu();
  EXPECT_EQ(PopupText(), Menu::kSaveLostText);
  scene.popup->Hide();
  LoadMenu();
  EXPECT_EQ(PopupText(), "") << "a second visit of the menu does not repeat it";
}

TEST_F(MenuStoreWarningTest, DamagedSaveSetAsideIsTold) {
  PlayerPrefs::Close();
  std::ofstream(folder + "/" + PlayerPrefs::kFileName) << std::string(4096, '\x5a');
  PlayerPrefs::Open(folder);
  LoadMenu();
  EXPECT_EQ(PopupText(), Menu::kSaveSetAsideText);
}

}  // namespace
}  // namespace brine
