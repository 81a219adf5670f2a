// The real gameplay screen and menu laid out on a portrait phone, a small window and a 4K screen:
// every part of the run's HUD inside the window, the parts that must stay apart apart, the text
// large enough to read and the buttons large enough to hit; the end faces and the menu's main page
// inside the window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/DesktopHints.h"
#include "gameplay/GameController.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Radar.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widget.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuSceneBuilder.h"

namespace brine {
namespace {

using engine::UIRect;
using engine::Vector2;

struct WindowCase {
  const char* name;
  Vector2 size;
  // Smallest readable line of text, in pixels.
  float minTextPixels;
  // Smallest side of a button, in pixels: a fingertip on phones, a mouse pointer elsewhere.
  float minButtonPixels;
};

const WindowCase kWindows[] = {
    {"portrait phone 720 x 1280", {720.0f, 1280.0f}, 12.0f, 48.0f},
    {"small window 640 x 360", {640.0f, 360.0f}, 12.0f, 40.0f},
    {"4K screen 3840 x 2160", {3840.0f, 2160.0f}, 12.0f, 48.0f},
};

// Half a pixel of slack for rounding at the window's edges.
constexpr float kSlack = 0.5f;

bool IsInside(const UIRect& rect, Vector2 window) {
  return rect.x >= -kSlack && rect.y >= -kSlack && rect.max().x <= window.x + kSlack &&
         rect.max().y <= window.y + kSlack;
}

bool Overlap(const UIRect& a, const UIRect& b) {
  return a.x < b.max().x - kSlack && b.x < a.max().x - kSlack && a.y < b.max().y - kSlack &&
         b.y < a.max().y - kSlack;
}

std::string Describe(const UIRect& rect) {
  return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ") " +
         std::to_string(rect.width) + " x " + std::to_string(rect.height);
}

// One part of the HUD on screen: a widget (and the widgets under it) or the radar's disc.
struct Part {
  std::string name;
  UIRect rect;
  const engine::GameObject* object = nullptr;
};

class HudLayoutSceneTest : public brine_test::RealGameplaySceneFixture {
 protected:
  engine::Widget* WidgetAt(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->GetComponent<engine::Widget>() : nullptr;
  }

  // The parts that must each stay inside the window and clear of one another.
  std::vector<Part> HudParts() {
    std::vector<Part> parts;
    // Some show only at moments of the run (a battle's counter, a message, the first seconds'
    // controls line); hidden or shown, each has its place.
    const GameplayUi& ui = built.ui;
    const engine::GameObject* controls = ui.desktopHints->controlsHint.get();
    const std::vector<const engine::Widget*> widgets = {
        WidgetAt("UI/MeatIcon"),
        ui.currencyLabel,
        ui.staminaBar,
        ui.battleLabel,
        ui.joystick,
        ui.attackButton->area(),
        ui.callButton->area(),
        ui.cameraButton->area(),
        ui.pauseButton->area(),
        controls != nullptr ? controls->GetComponent<engine::Widget>() : nullptr,
        built.feedback.bitePromptLabel,
        ui.msgLabel};
    for (const engine::Widget* widget : widgets) {
      if (widget == nullptr) continue;
      parts.push_back({widget->gameObject()->name(), widget->screenRect(), widget->gameObject()});
    }
    for (engine::Button* button : {built.ui.attackButton, built.ui.callButton,
                                   built.ui.cameraButton, built.ui.pauseButton}) {
      engine::Transform* hint = button->transform()->Find("KeyHint");
      if (hint == nullptr) continue;
      parts.push_back({button->name() + "/KeyHint",
                       hint->GetComponent<engine::Widget>()->screenRect(), hint->gameObject()});
    }
    const engine::Radar& radar = *built.radar;
    const float radius = radar.screenRadius * radar.sizeScale();
    const Vector2 centre = radar.screenCentre();
    parts.push_back(
        {"Radar", {centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f}, nullptr});
    return parts;
  }

  static bool IsAncestor(const engine::GameObject* older, const engine::GameObject* younger) {
    if (older == nullptr || younger == nullptr) return false;
    for (const engine::Transform* t = younger->transform(); t != nullptr; t = t->parent()) {
      if (t->gameObject() == older) return true;
    }
    return false;
  }

  // Every shown label under the object reads at minPixels or more, and every shown widget of it
  // lies inside the window.
  static void ExpectShownInsideAndReadable(const engine::GameObject& object,
                                           const WindowCase& window) {
    for (const engine::Widget* widget : object.GetComponentsInChildren<engine::Widget>()) {
      if (!widget->isShown()) continue;
      // The dimming backdrop of a panel fills the window by design.
      if (widget->gameObject() == &object) continue;
      SCOPED_TRACE(widget->name());
      EXPECT_TRUE(IsInside(widget->screenRect(), window.size)) << Describe(widget->screenRect());
      if (const auto* label = dynamic_cast<const engine::Label*>(widget)) {
        if (label->text.empty()) continue;
        EXPECT_GE(label->fontSize * label->screenScale().y, window.minTextPixels) << label->text;
      }
    }
  }
};

TEST_F(HudLayoutSceneTest, TheRunsHudFitsPortraitSmallAnd4kWindowsWithoutOverlapping) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  ASSERT_TRUE(StepUntilRunStarted());
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(window.name);
    engine::UISystem::Get().SetScreenSize(window.size);
    const std::vector<Part> parts = HudParts();
    for (const Part& part : parts) {
      SCOPED_TRACE(part.name);
      EXPECT_TRUE(IsInside(part.rect, window.size)) << Describe(part.rect);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const Part& a = parts[i];
        const Part& b = parts[j];
        // A key's caption may touch the button it belongs to.
        if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " " << Describe(a.rect) << " overlaps "
                                              << b.name << " " << Describe(b.rect);
      }
    }
    // Text and buttons of the HUD, hidden ones included: they show later in the run.
    for (const engine::Label* label : built.ui.root->GetComponentsInChildren<engine::Label>(true)) {
      if (label->transform()->parent() != built.ui.root->transform() &&
          label->name() != "KeyHint") {
        continue;
      }
      SCOPED_TRACE(label->name());
      EXPECT_GE(label->fontSize * label->screenScale().y, window.minTextPixels);
    }
    for (engine::Button* button : {built.ui.attackButton, built.ui.callButton,
                                   built.ui.cameraButton, built.ui.pauseButton}) {
      SCOPED_TRACE(button->name());
      const UIRect rect = button->area()->screenRect();
      EXPECT_GE(std::min(rect.width, rect.height), window.minButtonPixels);
    }
  }
}

// Letterboxing the design would also keep everything inside: the parts must hang from their own
// edges of the window, at their design distance from them scaled with the rest of the screen.
TEST_F(HudLayoutSceneTest, TheRunsHudHangsFromTheWindowsEdgesOnEveryShape) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  ASSERT_TRUE(StepUntilRunStarted());
  enum Edge { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  struct Hung {
    const char* name;
    int edges;
  };
  const Hung hung[] = {{"MeatIcon", kLeft | kTop},
                       {"StaminaBar", kLeft | kTop},
                       {"BattleCounter", kTop},
                       {"Joystick", kLeft | kBottom},
                       {"AttackButton", kRight | kBottom},
                       {"CallButton", kRight | kBottom},
                       {"CameraButton", kRight | kTop},
                       {"PauseButton", kRight | kTop},
                       {"ControlsHint", kBottom},
                       {"BitePrompt", kRight | kBottom},
                       {"Radar", kRight | kTop}};
  // Distances from each edge in pixels, on a window of the design's own size.
  auto distances = [&](const Part& part, Vector2 window) {
    return std::vector<float>{part.rect.x, window.x - part.rect.max().x,
                              window.y - part.rect.max().y, part.rect.y};
  };
  engine::UISystem::Get().SetScreenSize({1280.0f, 720.0f});
  const std::vector<Part> designParts = HudParts();
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(window.name);
    engine::UISystem::Get().SetScreenSize(window.size);
    const float scale = std::min(window.size.x / 1280.0f, window.size.y / 720.0f);
    const std::vector<Part> parts = HudParts();
    for (const Hung& entry : hung) {
      SCOPED_TRACE(entry.name);
      const auto find = [&](const std::vector<Part>& list) {
        return std::find_if(list.begin(), list.end(),
                            [&](const Part& part) { return part.name == entry.name; });
      };
      const auto design = find(designParts);
      const auto now = find(parts);
      ASSERT_NE(now, parts.end());
      const std::vector<float> expected = distances(*design, {1280.0f, 720.0f});
      const std::vector<float> actual = distances(*now, window.size);
      for (int edge = 0; edge < 4; ++edge) {
        if ((entry.edges & (1 << edge)) == 0) continue;
        EXPECT_NEAR(actual[edge], expected[edge] * scale, 0.5f) << "edge " << edge;
      }
    }
  }
}

struct FaceCase {
  const char* name;
  Constants::GameType type;
};

void PrintTo(const FaceCase& face, std::ostream* out) { *out << face.name; }

// The parameter is the end face: each one is reached by its own run in an engine of its own.
class HudEndFaceSceneTest : public HudLayoutSceneTest,
                            public ::testing::WithParamInterface<FaceCase> {};

TEST_P(HudEndFaceSceneTest, TheEndFacesFitPortraitSmallAnd4kWindows) {
  const FaceCase& face = GetParam();
  LoadGameplay(face.type);
  StepSeconds(2.0);
  if (face.type == Constants::GameType::kGameTypeAdventures) {
    built.controller->AdventuresPlayClicked();
  }
  ASSERT_TRUE(StepUntilRunStarted());
  built.controller->ApplyPlayerDamage(100000);
  StepSeconds(1.5);
  ASSERT_EQ(built.controller->state, Constants::GameState::kGameStateEnded);
  engine::GameObject* panel = face.type == Constants::GameType::kGameTypeAdventures
                                  ? built.ui.adventuresPanel->gameObject()
                                  : built.ui.gameOverPanel;
  ASSERT_TRUE(panel->activeInHierarchy());
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(window.name);
    engine::UISystem::Get().SetScreenSize(window.size);
    ExpectShownInsideAndReadable(*panel, window);
  }
}

INSTANTIATE_TEST_SUITE_P(EndFaces, HudEndFaceSceneTest,
                         ::testing::Values(FaceCase{"GameOver", Constants::GameType::kGameTypeNormal},
                                           FaceCase{"AdventureFailed",
                                                    Constants::GameType::kGameTypeAdventures}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HudLayoutSceneTest, TheMenusMainPageFitsPortraitSmallAnd4kWindows) {
  RegisterScenes();
  ASSERT_TRUE(engine().LoadSceneNow(MenuSceneBuilder::kSceneName));
  StepSeconds(1.0);
  engine::GameObject* page = engine::GameObject::Find("UI/MainMenu");
  ASSERT_NE(page, nullptr);
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(window.name);
    engine::UISystem::Get().SetScreenSize(window.size);
    ExpectShownInsideAndReadable(*page, window);
    // The way back of every other page is in the window's top left corner.
    engine::Widget* back = WidgetAt("UI/KillsMenu/BackButton");
    ASSERT_NE(back, nullptr);
    const UIRect rect = back->layoutRect();
    const UIRect kills = back->transform()->parent()->GetComponent<engine::Widget>()->layoutRect();
    EXPECT_NEAR(rect.x - kills.x, 20.0f, 0.01f);
    EXPECT_NEAR(kills.max().y - rect.max().y, 28.0f, 0.01f);
  }
}

}  // namespace
}  // namespace brine
