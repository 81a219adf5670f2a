// The radar of the real gameplay scene: built off, switched on by the run controller once the
// run's camera starts, then showing the spawned creatures by kind with the nearest prey in range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gamesupport/GameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Radar.h"
#include "scenes/GamePlaySceneBuilder.h"
#include "scenes/OrcaRadar.h"

namespace brine {
namespace {

class OrcaRadarSceneTest : public brine_test::GameplaySceneFixture {};

TEST_F(OrcaRadarSceneTest, RunControllerSwitchesItOnAndTheNearestPreyIsOnTheDisc) {
  engine::Radar* radar = nullptr;
  LoadScene(GamePlaySceneBuilder::kSceneName, [&] { radar = GamePlaySceneBuilder::Build().radar; });
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(radar->gameObject()->name(), "Orca");
  EXPECT_FALSE(radar->enabled());
  EXPECT_TRUE(engine::Radar::drawnRadars().empty());
  // The run starts after a second; the controller's component sequence half a second later.
  StepSeconds(1.2);
  ASSERT_NE(GameController::SharedController(), nullptr);
  EXPECT_EQ(GameController::SharedController()->state, Constants::GameState::kGameStateStarted);
  EXPECT_FALSE(radar->enabled());
  StepSeconds(0.5);
  EXPECT_TRUE(radar->enabled());
  ASSERT_EQ(engine::Radar::drawnRadars().size(), 1u);
  // Creatures are placed once the camera's starting move has ended.
  StepSeconds(8.0);
  ASSERT_FALSE(radar->dots().empty());

  // The nearest living prey (a creature kind that does not bite) lies within the range shown.
  const engine::Vector3 orca = radar->transform()->position();
  float nearest = std::numeric_limits<float>::max();
  for (const engine::RadarTag& tracked : radar->trackedTags) {
    if (!tracked.isRangeFitted) continue;
    for (engine::GameObject* prey : engine::GameObject::FindGameObjectsWithTag(tracked.tag)) {
      const engine::Vector3 offset = prey->transform()->position() - orca;
      nearest = std::min(nearest, std::sqrt(offset.x * offset.x + offset.z * offset.z));
    }
  }
  ASSERT_LT(nearest, OrcaRadar::kMaxRange);
  EXPECT_GE(radar->currentRange(), nearest);
  const auto colourOf = [&](const std::string& tag, const std::string& name) {
    for (const engine::RadarTag& tracked : radar->trackedTags) {
      if (tracked.tag == tag && name.ends_with(tracked.nameSuffix)) return tracked.color;
    }
    ADD_FAILURE() << tag << " is not tracked";
    return engine::Color::clear;
  };
  const engine::Color prey = colourOf("ClownFish", "ClownFish");
  const engine::Color predator = colourOf("Shark", "Shark");
  const engine::Color boss = colourOf("Shark", "shark_Big");
  const engine::Color family = colourOf("Family", "FamilyMember1");
  EXPECT_NE(prey, predator);
  EXPECT_NE(prey, boss);
  EXPECT_NE(predator, boss);
  EXPECT_NE(family, prey);
  EXPECT_NE(family, predator);
  EXPECT_NE(family, boss);
  int preyDots = 0;
  for (const engine::RadarDot& dot : radar->dots()) preyDots += dot.color == prey ? 1 : 0;
  EXPECT_GT(preyDots, 0);
}

// A battle holds no prey: the radar reaches out to the battle's own kind, which bites.
TEST_F(OrcaRadarSceneTest, InABattleTheNearestOpponentIsOnTheDisc) {
  Controller::SetGameType(Constants::GameType::kGameTypeBattles);
  Controller::SetBattleType(Constants::EnemyType::kEnemyShark);
  engine::Radar* radar = nullptr;
  LoadScene(GamePlaySceneBuilder::kSceneName, [&] { radar = GamePlaySceneBuilder::Build().radar; });
  ASSERT_NE(radar, nullptr);
  StepSeconds(3.0);
  ASSERT_TRUE(radar->enabled());
  const engine::Vector3 orca = radar->transform()->position();
  float nearest = std::numeric_limits<float>::max();
  for (engine::GameObject* shark : engine::GameObject::FindGameObjectsWithTag("Shark")) {
    const engine::Vector3 offset = shark->transform()->position() - orca;
    nearest = std::min(nearest, std::sqrt(offset.x * offset.x + offset.z * offset.z));
  }
  ASSERT_LT(nearest, OrcaRadar::kMaxRange);
  EXPECT_GE(radar->currentRange(), nearest);
  EXPECT_FALSE(radar->dots().empty());
}

}  // namespace
}  // namespace brine
