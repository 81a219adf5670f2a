// The cross-promotion page on the real menu scene, headless: "More games" opens it above the main
// panel with one laid-out button per built-in app, a tap on one opens that app's store link, the
// page's backdrop keeps taps off the main menu, and Close hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "crosspromo/AppButton.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "crosspromo/MoreGamesPage.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/image/ImageLoader.h"
#include "platform/image/Resources.h"
#include "platform/services/CloudRemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

// One expected row: the label under an app's icon and the link its button must open.
struct BuiltInApp {
  const char* name;
  const char* storeLink;
};

// Row order matters: the tests pair row i with child i of the buttons parent, so a new app needs
// its row at the matching place. The row count is also checked against the downloader's data and
// the number of buttons.
const BuiltInApp kBuiltInApps[] = {
    {"Reef Runner", "market://details?id=com.brinestudio.reefrunner"},
    {"Gull Patrol", "market://details?id=com.brinestudio.gullpatrol"},
    {"Kelp Keeper", "market://details?id=com.brinestudio.kelpkeeper"},
};

// Strict comparisons, so rects that only share an edge do not overlap: with a at x 0, width 10 and
// b at x 10, b.x < a.x + a.width is 10 < 10, false.
bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The smallest rect holding both.
engine::UIRect Union(const engine::UIRect& a, const engine::UIRect& b) {
  // For x spans 0 to 10 and 5 to 30, low.x is 0 and high.x is 30, giving width 30; a gap between
  // the rects is covered too.
  engine::Vector2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
  engine::Vector2 high{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

class MoreGamesPageSceneTest : public brine_test::GameplaySceneFixture {
 protected:
  void SetUp() override {
    GameplaySceneFixture::SetUp();
    // The tests tap real store buttons, so opening links is switched off; the requested link is
    // still read back through lastOpenedURL().
    engine::Application::SetOpenURLEnabled(false);
    // The builder is kept because its pointers are how the tests reach the page, the template and
    // the close button.
    LoadScene(MenuSceneBuilder::kSceneName, [this] { scene = MenuSceneBuilder::Build(); });
    Step();
  }

  engine::GameObject* Page() const { return scene.moreGames.page->gameObject(); }

  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void OpenPage() {
    engine::Button* moreGames = scene.FindButton("MainMenu", "MoreGamesButton");
    ASSERT_NE(moreGames, nullptr);
    ASSERT_TRUE(engine::UISystem::Get().Tap(moreGames));
    Step();
    ASSERT_TRUE(Page()->activeInHierarchy());
    // The icons are decoded on worker threads and show a few frames later.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Decoding takes real time while Step() advances the game's frames, hence both the short sleep
    // and the step. Running into the five seconds fails nothing here; the texture check in the
    // layout test does.
    while (engine::ImageLoader::PendingCount() > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
    }
  }

  // A child without an AppButton stays in the list as null, so the size is the number of children.
  std::vector<AppButton*> AppButtons() const {
    std::vector<AppButton*> found;
    engine::Transform* parent = scene.moreGames.buttonsParent;
    for (int i = 0; i < parent->childCount(); ++i) {
      found.push_back(parent->GetChild(i)->gameObject()->GetComponent<AppButton>());
    }
    return found;
  }

  MenuSceneBuilder scene;
};

TEST_F(MoreGamesPageSceneTest, PageStartsHiddenAndBuildsWithoutMissingReferences) {
  EXPECT_FALSE(Page()->activeSelf());
  // No buttons exist before the first opening, and the template is not among this parent's
  // children, so later counts hold only the copies.
  EXPECT_EQ(scene.moreGames.buttonsParent->childCount(), 0);
  ASSERT_NE(MoreGamesDownloader::SharedInstance(), nullptr);
  EXPECT_EQ(MoreGamesDownloader::Data().size(), std::size(kBuiltInApps));
  for (const char* line :
       {"missing reference", "MoreGamesPage:", "AppButtonGrid:", "is registered"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(engine::Log::CapturedContains(line));
  }
}

TEST_F(MoreGamesPageSceneTest, MoreGamesShowsOneNamedIconPerAppLaidOutWithoutOverlap) {
  OpenPage();
  std::vector<AppButton*> buttons = AppButtons();
  ASSERT_EQ(buttons.size(), std::size(kBuiltInApps));
  EXPECT_FALSE(scene.moreGames.appButtonTemplate->gameObject()->activeSelf());
  const engine::Vector2 screen = engine::UISystem::Get().screenSize();
  const engine::UIRect close = scene.moreGames.closeButton->area()->screenRect();
  std::vector<engine::UIRect> cells;
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(kBuiltInApps[i].name);
    ASSERT_NE(buttons[i], nullptr);
    auto* icon = buttons[i]->GetComponent<engine::Sprite>();
    ASSERT_TRUE(icon->isShown());
    EXPECT_NE(icon->texture, nullptr);
    ASSERT_NE(buttons[i]->appNameText.get(), nullptr);
    EXPECT_EQ(buttons[i]->appNameText->text, kBuiltInApps[i].name);
    EXPECT_TRUE(buttons[i]->appNameText->isShown());
    // The name counts as part of the cell, so a label that runs into a neighbour or off the screen
    // fails even when the icons are clear.
    engine::UIRect cell = Union(icon->screenRect(), buttons[i]->appNameText->screenRect());
    EXPECT_GE(cell.x, 0.0f);
    EXPECT_GE(cell.y, 0.0f);
    EXPECT_LE(cell.max().x, screen.x);
    EXPECT_LE(cell.max().y, screen.y);
    EXPECT_FALSE(Overlap(cell, close));
    // Comparing with earlier cells only covers each pair once: 0 + 1 + 2 = 3 checks for three
    // apps.
    for (size_t j = 0; j < cells.size(); ++j) {
      EXPECT_FALSE(Overlap(cell, cells[j])) << "overlaps " << kBuiltInApps[j].name;
    }
    cells.push_back(cell);
  }
  EXPECT_FALSE(engine::Log::CapturedContains("AppButton:"));
}

TEST_F(MoreGamesPageSceneTest, TappingAnAppOpensItsStoreLink) {
  OpenPage();
  std::vector<AppButton*> buttons = AppButtons();
  ASSERT_EQ(buttons.size(), std::size(kBuiltInApps));
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(kBuiltInApps[i].name);
    // A routed tap, so a widget drawn above the button would take it instead.
    EXPECT_TRUE(engine::UISystem::Get().Tap(buttons[i]->GetComponent<engine::Button>()));
    // The links all differ, so from the second app on a tap that does nothing leaves the previous
    // link and fails.
    EXPECT_EQ(engine::Application::lastOpenedURL(), kBuiltInApps[i].storeLink);
  }
}

TEST_F(MoreGamesPageSceneTest, OpenPageKeepsTapsOffTheMainMenuUnderIt) {
  engine::Widget* wildPlay = scene.FindButton("MainMenu", "WildPlayButton")->area();
  const engine::Vector2 centre = wildPlay->screenRect().center();
  // Shows that the point reaches the button while the page is closed, so the changed hit below is
  // due to the page.
  ASSERT_EQ(engine::UISystem::Get().HitTest(centre), wildPlay);
  OpenPage();
  engine::Widget* hit = engine::UISystem::Get().HitTest(centre);
  // A null hit would differ from the button too, but the page has to take the tap itself.
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit, wildPlay);
  EXPECT_EQ(hit->GetComponentInParent<MoreGamesPage>(), scene.moreGames.page);
}

TEST_F(MoreGamesPageSceneTest, CloseHidesThePageAndReopeningKeepsOneButtonPerApp) {
  OpenPage();
  engine::Button* close = scene.FindButton(MoreGamesPanel::kPageName, "CloseButton");
  ASSERT_EQ(close, scene.moreGames.closeButton);
  ASSERT_TRUE(engine::UISystem::Get().Tap(close));
  Step();
  EXPECT_FALSE(Page()->activeSelf());
  engine::Widget* wildPlay = scene.FindButton("MainMenu", "WildPlayButton")->area();
  EXPECT_EQ(engine::UISystem::Get().HitTest(wildPlay->screenRect().center()), wildPlay);

  OpenPage();
  // Buttons added again on the second opening would make this six instead of three.
  EXPECT_EQ(AppButtons().size(), std::size(kBuiltInApps));
}

}  // namespace
}  // namespace brine
