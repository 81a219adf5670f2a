#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::HealthBar;
using engine::Vector3;

class HealthBarTest : public EngineFixture {
 protected:
  // A creature at position with its bar on a child two units above it, seen by a main camera
  // at the origin looking along +z. The UI screen is twice the camera's pixel size so the test
  // sees the scaling between the two spaces.
  void BuildScene(Vector3 creaturePosition) {
    LoadScene("Bars", [&] {
      GameObject* cameraObject = GameObject::Create("Main Camera");
      cameraObject->SetTag("MainCamera");
      camera_ = cameraObject->AddComponent<Camera>();
      camera_->pixelWidth = 640;
      camera_->pixelHeight = 360;
      creature_ = GameObject::Create("Creature");
      creature_->transform()->SetPosition(creaturePosition);
      GameObject* holder = GameObject::Create("Bar");
      holder->transform()->SetParent(creature_->transform(), false);
      holder->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
      bar_ = holder->AddComponent<HealthBar>();
    });
    engine::UISystem::Get().SetScreenSize({1280.0f, 720.0f});
  }

  Camera* camera_ = nullptr;
  GameObject* creature_ = nullptr;
  HealthBar* bar_ = nullptr;
};

TEST_F(HealthBarTest, ShownBarFollowsItsObjectAcrossTheScreenInUiPixels) {
  BuildScene({0.0f, -2.0f, 10.0f});
  bar_->Show(80, 80, Color::green);
  Step();
  ASSERT_TRUE(bar_->isDrawn());
  // The bar's point is dead ahead, so it sits at the centre of the UI screen.
  EXPECT_NEAR(bar_->screenPosition().x, 640.0f, 0.01f);
  EXPECT_NEAR(bar_->screenPosition().y, 360.0f, 0.01f);
  ASSERT_EQ(HealthBar::drawnBars().size(), 1u);

  creature_->transform()->SetPosition({3.0f, -2.0f, 10.0f});
  Step();
  const Vector3 expected = camera_->WorldToScreenPoint({3.0f, 0.0f, 10.0f});
  EXPECT_NEAR(bar_->screenPosition().x, expected.x * 2.0f, 0.01f);
  EXPECT_GT(bar_->screenPosition().x, 640.0f);
  EXPECT_NEAR(bar_->screenPosition().y, 360.0f, 0.01f);
}

TEST_F(HealthBarTest, BarBehindTheCameraIsNotDrawnEvenThoughItsMirrorWouldBeOnScreen) {
  BuildScene({0.0f, -2.0f, -10.0f});
  bar_->Show(80, 80, Color::green);
  Step();
  EXPECT_TRUE(bar_->isShown());
  EXPECT_FALSE(bar_->isOnScreen());
  EXPECT_TRUE(HealthBar::drawnBars().empty());

  // Turning round brings it back.
  camera_->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
  Step();
  EXPECT_TRUE(bar_->isDrawn());
}

TEST_F(HealthBarTest, BarIsNotDrawnWithoutAMainCameraOrWhenHiddenOrOffTheSides) {
  BuildScene({0.0f, -2.0f, 10.0f});
  bar_->Show(80, 80, Color::green);
  Step();
  ASSERT_TRUE(bar_->isDrawn());

  bar_->Hide();
  Step();
  EXPECT_FALSE(bar_->isDrawn());
  bar_->Show(80, 40, Color::green);
  Step();
  EXPECT_TRUE(bar_->isDrawn());

  // Far to the right of the view volume.
  creature_->transform()->SetPosition({100.0f, -2.0f, 10.0f});
  Step();
  EXPECT_FALSE(bar_->isDrawn());

  creature_->transform()->SetPosition({0.0f, -2.0f, 10.0f});
  camera_->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(bar_->isDrawn());

  camera_->gameObject()->SetActive(true);
  bar_->gameObject()->SetActive(false);
  Step();
  EXPECT_TRUE(HealthBar::drawnBars().empty());
}

TEST_F(HealthBarTest, ValuesAreClampedAndTheFillIsTheirFractionOfTheBackground) {
  BuildScene({0.0f, -2.0f, 10.0f});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float maxValue;
    float current;
    float expectedMax;
    float expectedValue;
  };
  const Case cases[] = {
      {"in range", 80, 60, 80, 60},  {"above max", 80, 120, 80, 80}, {"below zero", 80, -5, 80, 0},
      {"NaN value", 80, nan, 80, 0}, {"negative max", -10, 5, 0, 0}, {"NaN max", nan, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar_->Show(c.maxValue, c.current, Color::green);
    EXPECT_FLOAT_EQ(bar_->maxValue(), c.expectedMax);
    EXPECT_FLOAT_EQ(bar_->value(), c.expectedValue);
    EXPECT_TRUE(std::isfinite(bar_->fraction()));
  }

  bar_->Show(80, 80, Color::green);
  bar_->SetValue(20);
  EXPECT_FLOAT_EQ(bar_->value(), 20.0f);
  bar_->SetValue(500);
  EXPECT_FLOAT_EQ(bar_->value(), 80.0f);
  bar_->SetValue(20);
  Step();
  const engine::UIRect back = bar_->backgroundRect();
  const engine::UIRect fill = bar_->fillRect();
  EXPECT_FLOAT_EQ(fill.x, back.x);
  EXPECT_FLOAT_EQ(fill.width, back.width * 0.25f);
  EXPECT_FLOAT_EQ(fill.height, back.height);
}

TEST_F(HealthBarTest, ColourChangesStickUntilTheNextShowAndSurviveAHide) {
  BuildScene({0.0f, -2.0f, 10.0f});
  bar_->Show(80, 80, Color::green);
  bar_->SetValue(35);
  bar_->SetColor(Color::red);
  EXPECT_EQ(bar_->color(), Color::red);
  bar_->SetValue(30);
  EXPECT_EQ(bar_->color(), Color::red);
  bar_->Hide();
  EXPECT_FALSE(bar_->isShown());
  EXPECT_EQ(bar_->color(), Color::red);
  bar_->Show(80, 80, Color::green);
  EXPECT_EQ(bar_->color(), Color::green);
}

TEST_F(HealthBarTest, CopyOfACreatureCarriesItsBarAndIsProjectedOnItsOwn) {
  BuildScene({0.0f, -2.0f, 10.0f});
  bar_->Show(80, 50, Color::red);
  GameObject* copy =
      engine::Object::Instantiate(creature_, {-3.0f, -2.0f, 10.0f}, engine::Quaternion::identity);
  auto* copyBar = copy->GetComponentInChildren<HealthBar>();
  ASSERT_NE(copyBar, nullptr);
  ASSERT_NE(copyBar, bar_);
  EXPECT_FLOAT_EQ(copyBar->value(), 50.0f);
  EXPECT_EQ(copyBar->color(), Color::red);
  Step();
  EXPECT_EQ(HealthBar::drawnBars().size(), 2u);
  EXPECT_LT(copyBar->screenPosition().x, 640.0f);

  engine::Object::Destroy(copy);
  Step();
  EXPECT_EQ(HealthBar::drawnBars().size(), 1u);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// A world bar goes to the 3D renderer only, wherever it is (each camera clips it), and a bar
// set to hide when full is drawn only once it is hurt.
TEST_F(HealthBarTest, WorldBarIsListedForThe3dRendererOnlyAndAFullOneCanStayHidden) {
  BuildScene({0.0f, -2.0f, 10.0f});
  bar_->worldSize = {2.0f, 0.25f};
  bar_->isHiddenWhenFull = true;
  bar_->Show(80, 80, Color::green);
  Step();
  EXPECT_TRUE(bar_->isShown());
  EXPECT_TRUE(bar_->isHookPaused(engine::FrameHook::kLateUpdate))
      << "a world bar has nothing to project";
  EXPECT_TRUE(HealthBar::drawnWorldBars().empty()) << "full";
  bar_->SetValue(50);
  ASSERT_EQ(HealthBar::drawnWorldBars().size(), 1u);
  EXPECT_TRUE(HealthBar::drawnBars().empty()) << "the UI painter must not draw it too";
  // Behind the camera it is still listed: the renderer's clipping decides, per camera.
  creature_->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  Step();
  EXPECT_EQ(HealthBar::drawnWorldBars().size(), 1u);
  bar_->Hide();
  EXPECT_TRUE(HealthBar::drawnWorldBars().empty());

  // A screen bar keeps to the painter, and also stays hidden while full when asked.
  bar_->worldSize = {0.0f, 0.0f};
  creature_->transform()->SetPosition({0.0f, -2.0f, 10.0f});
  bar_->Show(80, 80, Color::green);
  Step();
  EXPECT_TRUE(HealthBar::drawnBars().empty());
  bar_->SetValue(79);
  EXPECT_EQ(HealthBar::drawnBars().size(), 1u);
  EXPECT_TRUE(HealthBar::drawnWorldBars().empty());
}

}  // namespace
}  // namespace engine_test
