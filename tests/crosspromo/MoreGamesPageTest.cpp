/*
 * Checks a page that lists other apps, from the property list on disk to a click on a finished
 * button. UseList writes a list and loads it into MoreGamesDownloader, BuildPage assembles a
 * hidden page by hand, and activating the page makes it fill its container with copies of the
 * template. Buttons() then reads those copies back for the checks. The list has to be loaded
 * before the page is first shown, because later showings keep the buttons already built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosspromo/AppButton.h"
#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/MoreGamesDownloader.h"
#include "crosspromo/MoreGamesPage.h"
#include "platform/core/GameObject.h"
#include "platform/image/ImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace brine_test {
namespace {

using brine::AppButton;
using brine::MoreGamesDownloader;
using brine::MoreGamesPage;

class MoreGamesPageTest : public CrossPromoFixture {
 protected:
  // A hidden page with a hidden button template beside its buttons container, as a scene would
  // lay it out.
  void BuildPage() {
    engine::GameObject* pageObject = engine::GameObject::Create("MoreGamesPage");
    // Hidden before the page component is added further down, so the template and container are
    // assigned before the first activation makes it build.
    pageObject->SetActive(false);
    engine::GameObject* container = engine::GameObject::Create("Buttons");
    container->transform()->SetParent(pageObject->transform(), false);

    engine::GameObject* templateObject = engine::GameObject::Create("AppButton");
    templateObject->SetActive(false);
    // Differs from what a copy ends up with: (30, -40, 7) at scale 2 becomes (30, -40, 0) at scale
    // 1 in the first test, so a copy that simply inherited this transform would fail there.
    templateObject->transform()->SetLocalPosition({30.0f, -40.0f, 7.0f});
    templateObject->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    templateObject->AddComponent<engine::Sprite>();
    templateObject->AddComponent<engine::Button>();
    engine::GameObject* nameObject = engine::GameObject::Create("Name");
    nameObject->transform()->SetParent(templateObject->transform(), false);
    auto* appButton = templateObject->AddComponent<AppButton>();
    appButton->appNameText = nameObject->AddComponent<engine::Label>();

    page = pageObject->AddComponent<MoreGamesPage>();
    page->appButtonTemplate = appButton;
    page->buttonsParent = container->transform();
  }

  void UseList(const std::string& text) {
    // The name is the same on every call, so a second list replaces the first on disk before it is
    // read.
    WriteText(folder + "/MoreGames.plist", text);
    MoreGamesDownloader::ReadDataFromPList("MoreGames.plist", {});
  }

  std::vector<AppButton*> Buttons() const {
    std::vector<AppButton*> buttons;
    engine::Transform* parent = page->buttonsParent;
    // No child is skipped, so the vector's size equals the child count and an index lines up with
    // the list entry expected there.
    for (int i = 0; i < parent->childCount(); ++i) {
      buttons.push_back(parent->GetChild(i)->gameObject()->GetComponent<AppButton>());
    }
    return buttons;
  }

  // Null until BuildPage runs; Buttons() dereferences it unchecked, so BuildPage comes first.
  MoreGamesPage* page = nullptr;
};

TEST_F(MoreGamesPageTest, ShowingThePageBuildsOneButtonPerAppInListOrder) {
  UseList(ListOf({"Alpha", "Beta", "Gamma"}));
  BuildPage();
  EXPECT_EQ(page->buttonsParent->childCount(), 0);

  page->gameObject()->SetActive(true);

  std::vector<AppButton*> buttons = Buttons();
  // Stops the test on a wrong count, since a fourth button would index past the three names.
  ASSERT_EQ(buttons.size(), 3u);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(buttons[i], nullptr);
    EXPECT_NE(buttons[i], page->appButtonTemplate.get());
    EXPECT_TRUE(buttons[i]->gameObject()->activeInHierarchy());
    EXPECT_EQ(buttons[i]->appNameText->text, names[i]);
    // The copy's own label, not the template's.
    EXPECT_EQ(buttons[i]->appNameText->gameObject()->transform()->parent(),
              buttons[i]->transform());
    engine::Transform* place = buttons[i]->transform();
    EXPECT_EQ(place->localScale(), engine::Vector3::one);
    EXPECT_EQ(place->localPosition(), engine::Vector3(30.0f, -40.0f, 0.0f));
  }
  // A name written through a label shared with the template would show up here.
  EXPECT_EQ(page->appButtonTemplate->appNameText->text, "");
}

TEST_F(MoreGamesPageTest, ShowingThePageAgainBuildsNothingNewEvenIfTheListChanged) {
  UseList(ListOf({"Alpha", "Beta"}));
  BuildPage();
  page->gameObject()->SetActive(true);
  // Deactivates the page, so the SetActive(true) below is a real second showing.
  page->Hide();
  EXPECT_FALSE(page->gameObject()->activeSelf());

  UseList(ListOf({"Gamma", "Delta", "Epsilon"}));
  page->gameObject()->SetActive(true);

  std::vector<AppButton*> buttons = Buttons();
  // Rebuilding from the new list would give 3 buttons and appending to the old ones 5, so a count
  // of 2 rules out both.
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->appNameText->text, "Alpha");
  EXPECT_EQ(buttons[1]->appNameText->text, "Beta");
}

TEST_F(MoreGamesPageTest, ClickOpensTheAndroidStorePageOfThatApp) {
  UseList(
      "<plist version=\"1.0\"><dict><key>data</key><array>"
      "<dict><key>name</key><string>Alpha</string><key>appleId</key><string>123</string>"
      "<key>googlePackageName</key><string>com.example.alpha</string>"
      "<key>amazonPackageName</key><string>com.example.alpha.amzn</string></dict>"
      "<dict><key>name</key><string>NoPackage</string></dict>"
      "</array></dict></plist>");
  BuildPage();
  page->gameObject()->SetActive(true);
  std::vector<AppButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);

  // An app without a package name still gets a working button, whose address ends in an empty id.
  const char* expected[] = {"market://details?id=com.example.alpha", "market://details?id="};
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    engine::Button* button = buttons[i]->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClickCount(), 1);
    ASSERT_TRUE(button->Click());
    // Only the last address is kept, so it is compared right after each click.
    EXPECT_EQ(engine::Application::lastOpenedURL(), expected[i]);
  }
  EXPECT_EQ(page->appButtonTemplate->GetComponent<engine::Button>()->onClickCount(), 0);
}

TEST_F(MoreGamesPageTest, ButtonsShowTheCachedIconAndKeepTheTemplateLookWithoutOne) {
  // One app per outcome: a valid picture, no file at all, and a file that is not a picture.
  UseList(ListOf({"WithIcon", "NoIcon", "Broken"}));
  std::filesystem::create_directories(folder + "/MoreGames");
  std::vector<uint8_t> png = SolidPng(40, 30, {200, 10, 10, 255});
  WriteBytes(folder + "/MoreGames/WithIcon.png", png);
  WriteText(folder + "/MoreGames/Broken.png", "not a picture");
  BuildPage();
  page->gameObject()->SetActive(true);
  std::vector<AppButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  // Decoded on a worker, so the page opens without waiting for its icons.
  EXPECT_EQ(buttons[0]->GetComponent<engine::Sprite>()->texture, nullptr);
  // Nothing pending means the broken icon has been tried as well, so the null textures below are
  // final results and not loads still under way.
  ASSERT_TRUE(StepUntil([] { return engine::ImageLoader::PendingCount() == 0; }));

  auto icon = buttons[0]->GetComponent<engine::Sprite>()->texture;
  ASSERT_NE(icon, nullptr);
  // Unequal sides make a swapped width and height visible.
  EXPECT_EQ(icon->width(), 40);
  EXPECT_EQ(icon->height(), 30);
  EXPECT_EQ(icon->GetPixel(5, 5), (engine::Color32{200, 10, 10, 255}));
  EXPECT_EQ(buttons[1]->GetComponent<engine::Sprite>()->texture, nullptr);
  EXPECT_EQ(buttons[2]->GetComponent<engine::Sprite>()->texture, nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("no icon file for \"NoIcon\""));
  EXPECT_TRUE(engine::Log::CapturedContains(
      "the icon of \"Broken\" cannot be decoded: not a PNG file (no PNG signature)"));
}

TEST_F(MoreGamesPageTest, BuiltInListShowsItsIconsOnAFreshInstall) {
  MoreGamesDownloader::Init();
  BuildPage();
  page->gameObject()->SetActive(true);
  std::vector<AppButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), MoreGamesDownloader::Data().size());
  // An empty list would otherwise pass unnoticed: the sizes would match at 0 and the loop below
  // would check nothing.
  ASSERT_FALSE(buttons.empty());
  ASSERT_TRUE(StepUntil([] { return engine::ImageLoader::PendingCount() == 0; }));
  for (AppButton* button : buttons) {
    SCOPED_TRACE(button->appNameText->text);
    EXPECT_NE(button->GetComponent<engine::Sprite>()->texture, nullptr);
  }
}

}  // namespace
}  // namespace brine_test
