// What the built scenes' screens draw: with every panel of every scene opened in turn, nothing is
// drawn beneath a backdrop or face of a panel it belongs to, and every sprite name the scenes use
// is a picture of the game's sprite atlas (filled and empty stars, locks and meat among them).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/Controller.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/image/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/GameSprites.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"

namespace brine {
namespace {

using engine::GameObject;
using engine::Widget;

struct SceneCase {
  const char* name;
  std::function<void()> build;
};

const std::vector<SceneCase>& Scenes() {
  static const std::vector<SceneCase> scenes = {
      {"Splash", [] { SplashSceneBuilder::Build(); }},
      {"Menu", [] { MenuSceneBuilder::Build(); }},
      {"GamePlay", [] { GamePlaySceneBuilder::Build(); }},
  };
  return scenes;
}

// The screen of every scene hangs under its "UI" root.
GameObject* UiRoot() { return GameObject::Find("UI"); }

// Every object under the UI root that carries a widget, hidden ones too.
std::vector<GameObject*> UiObjects() {
  std::vector<GameObject*> objects;
  for (Widget* widget : UiRoot()->GetComponentsInChildren<Widget>(true)) {
    GameObject* object = widget->gameObject();
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
      objects.push_back(object);
    }
  }
  return objects;
}

// Names the first widget of the draw list that lies beneath a widget on one of its ancestors
// (a panel's backdrop, a popup's face, a button's face under its caption); empty when none.
std::string FirstCoveredWidget() {
  const std::vector<Widget*> list = engine::UISystem::Get().DrawList();
  for (size_t i = 0; i < list.size(); ++i) {
    for (const engine::Transform* up = list[i]->transform()->parent(); up; up = up->parent()) {
      for (Widget* owner : up->gameObject()->GetComponents<Widget>()) {
        auto at = std::find(list.begin(), list.end(), owner);
        if (at != list.end() && at - list.begin() > static_cast<std::ptrdiff_t>(i)) {
          return list[i]->gameObject()->name() + " under " + owner->gameObject()->name();
        }
      }
    }
  }
  return "";
}

class SceneUiDrawTest : public brine_test::GameplaySceneFixture {};

TEST_F(SceneUiDrawTest, NoWidgetIsDrawnBeneathItsOwnPanelWhicheverPanelIsOpen) {
  for (const SceneCase& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    // As built: a step would already move the splash on to the menu.
    LoadScene(scene.name, scene.build);
    ASSERT_NE(UiRoot(), nullptr);
    ASSERT_FALSE(engine::UISystem::Get().DrawList().empty());
    EXPECT_EQ(FirstCoveredWidget(), "");
    // Hidden panels and popups, each opened on its own with its parents, as the game shows them.
    int opened = 0;
    for (GameObject* object : UiObjects()) {
      if (object->activeSelf()) continue;
      std::vector<GameObject*> shown;
      for (engine::Transform* t = object->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) {
          t->gameObject()->SetActive(true);
          shown.push_back(t->gameObject());
        }
      }
      ++opened;
      SCOPED_TRACE(object->name());
      EXPECT_EQ(FirstCoveredWidget(), "");
      for (GameObject* hidden : shown) hidden->SetActive(false);
    }
    if (std::string(scene.name) != "Splash") {
      EXPECT_GT(opened, 3);
    }
  }
}

TEST_F(SceneUiDrawTest, EverySpriteNameOfTheScenesIsAPictureOfTheAtlas) {
  for (const SceneCase& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    LoadScene(scene.name, scene.build);
    ASSERT_NE(UiRoot(), nullptr);
    for (engine::Sprite* sprite : UiRoot()->GetComponentsInChildren<engine::Sprite>(true)) {
      SCOPED_TRACE(sprite->gameObject()->name() + " '" + sprite->spriteName + "'");
      EXPECT_NE(sprite->cell(), nullptr);
    }
  }
  // The empty version of a star, by its suffix, is another picture than the filled one.
  const auto atlas = GameSprites::Atlas();
  ASSERT_NE(atlas->Find("Star_Background"), nullptr);
  EXPECT_NE(atlas->Find("Star"), atlas->Find("Star_Background"));
}

TEST_F(SceneUiDrawTest, FilledAndEmptyStarsLocksAndMeatArePaintedAsDifferentPictures) {
  const auto atlas = GameSprites::Atlas();
  const engine::Texture2D& pixels = atlas->texture();
  auto centre = [&](const char* name) {
    const engine::SpriteCell* cell = atlas->Find(name);
    EXPECT_NE(cell, nullptr) << name;
    return pixels.GetPixel(cell->x + cell->width / 2, cell->y + cell->height / 2);
  };
  const engine::Color32 filled = centre("Star");
  const engine::Color32 empty = centre("Star_Background");
  // Gold and opaque against dark and see-through.
  EXPECT_EQ(filled.a, 255);
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(empty.a, 200);
  EXPECT_LT(empty.r, 60);
  // A picture is more than one flat colour: its corner is clear where its middle is painted.
  for (const char* name : {"Lock", "Meat", "Star", "Bite", "Home", "Play"}) {
    SCOPED_TRACE(name);
    const engine::SpriteCell* cell = atlas->Find(name);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(pixels.GetPixel(cell->x, cell->y).a, 0);
  }
  EXPECT_GT(centre("Meat").r, 200);
  EXPECT_GT(centre("GameOver").a, 0);
}

TEST_F(SceneUiDrawTest, BossCardsMarkExactlyTheBeatenBosses) {
  Controller::Init();
  Controller::UnlockSharkBoss();
  Controller::UnlockSeaGullBoss();
  LoadScene("Menu", [] { MenuSceneBuilder::Build(); });
  Step();
  const struct {
    const char* card;
    bool isBeaten;
  } cards[] = {{"Orca", false},    {"SeaGull", true}, {"Stingray", false},
               {"Dolphin", false}, {"Shark", true},   {"Octopus", false}};
  for (const auto& card : cards) {
    SCOPED_TRACE(card.card);
    GameObject* face = GameObject::Find(std::string("UI/BossMenu/BossCard_") + card.card);
    ASSERT_NE(face, nullptr);
    const engine::Transform* mark = face->transform()->Find("Beaten");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->gameObject()->activeSelf(), card.isBeaten);
    ASSERT_NE(face->transform()->Find("Picture"), nullptr);
    EXPECT_NE(face->transform()->Find("Picture")->GetComponent<engine::Sprite>()->cell(), nullptr);
  }
}

}  // namespace
}  // namespace brine
