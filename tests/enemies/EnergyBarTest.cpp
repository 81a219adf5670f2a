// The creature's bar is the game's data; the engine's HealthBar beside it is what gets drawn.
// A change that does not reach the drawn bar leaves the player looking at a stale bar.
#include <gtest/gtest.h>

#include "enemies/EnergyBar.h"
#include "platform/core/GameObject.h"
#include "platform/ui/HealthBar.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

class EnergyBarTest : public engine_test::EngineFixture {};

TEST_F(EnergyBarTest, EveryChangeReachesTheDrawnBarOnTheSameObject) {
  EnergyBar* bar = nullptr;
  engine::HealthBar* drawn = nullptr;
  LoadScene("Bar", [&] {
    engine::GameObject* object = engine::GameObject::Create("EnergyBar");
    drawn = object->AddComponent<engine::HealthBar>();
    bar = object->AddComponent<EnergyBar>();
  });
  bar->Show(80, 80, engine::Color::green);
  EXPECT_TRUE(drawn->isShown());
  EXPECT_FLOAT_EQ(drawn->maxValue(), 80.0f);
  EXPECT_FLOAT_EQ(drawn->fraction(), 1.0f);

  bar->SetValue(30);
  bar->SetColor(engine::Color::red);
  EXPECT_FLOAT_EQ(drawn->value(), 30.0f);
  EXPECT_EQ(drawn->color(), engine::Color::red);

  bar->SetValue(-5);
  EXPECT_FLOAT_EQ(drawn->value(), 0.0f) << "a killing hit reads as empty";
  bar->Hide();
  EXPECT_FALSE(drawn->isShown());
  // Shown again at the next activation, green and full.
  bar->Show(80, 80, engine::Color::green);
  EXPECT_TRUE(drawn->isShown());
  EXPECT_EQ(drawn->color(), engine::Color::green);
  EXPECT_FLOAT_EQ(drawn->value(), 80.0f);
}

TEST_F(EnergyBarTest, WithoutADrawnBarItIsPlainData) {
  EnergyBar* bar = nullptr;
  LoadScene("Bar",
            [&] { bar = engine::GameObject::Create("EnergyBar")->AddComponent<EnergyBar>(); });
  bar->Show(40, 40, engine::Color::green);
  bar->SetValue(10);
  EXPECT_EQ(bar->currentValue, 10);
  EXPECT_FLOAT_EQ(bar->Fraction(), 0.25f);
}

}  // namespace
}  // namespace brine
