// Attackers in the real gameplay scene keep a believable attitude. A bite turns the creature
// towards the orca height included, so any difference between where a creature and the orca
// ride on the water tips it; a tipped box then rests on a corner, which lifts it and tips it
// further, until it stands on its nose over the orca.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "gameplay/GameController.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/SeaWorld.h"

namespace brine {
namespace {

using engine::Vector3;
using EnemyState = Constants::EnemyState;
using EnemyType = Constants::EnemyType;

class CreatureAttitudeTest : public brine_test::RealGameplaySceneFixture {
 protected:
};

// Degrees the creature's nose points above (negative) or below (positive) the horizon.
float PitchOf(const Enemy& enemy) {
  const Vector3 forward = enemy.transform()->forward();
  return std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * 57.2958f;
}

TEST_F(CreatureAttitudeTest, PredatorsBiteLevelWithTheOrcaAndStayOnTheWater) {
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  // Past the loading panel; creatures need the run controller's orca.
  StepSeconds(2.0);
  ASSERT_NE(built.controller, nullptr);
  for (EnemyType type : {EnemyType::kEnemyShark, EnemyType::kEnemyOctopus}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Vector3 orca = built.orca.orca->transform()->position();
    // Dropped like the spawner drops them, off to the orca's side beyond its sensing, left to
    // land on the water, then sent after it.
    Enemy* enemy = CreatureTemplates::Make(CreatureTemplates::ValuesOf(type), "Attacker", nullptr,
                                           Vector3::zero, false);
    enemy->Reset();
    enemy->transform()->SetPosition(Vector3(orca.x + 36.0f, 200.0f, orca.z + 8.0f));
    enemy->gameObject()->SetActive(true);
    enemy->Init();
    StepSeconds(2.0);
    ASSERT_EQ(enemy->state, EnemyState::kEnemyIdle);
    enemy->Provoked(false);
    float worstPitch = 0.0f;
    float worstRise = 0.0f;
    bool hasBitten = false;
    for (int frame = 0; frame < 480; ++frame) {
      Step();
      if (enemy->state != EnemyState::kEnemyAttacking) continue;
      hasBitten = true;
      worstPitch = std::max(worstPitch, std::fabs(PitchOf(*enemy)));
      worstRise = std::max(worstRise, std::fabs(enemy->transform()->position().y -
                                                built.orca.orca->transform()->position().y));
    }
    EXPECT_TRUE(hasBitten);
    EXPECT_LT(worstPitch, 3.0f);
    EXPECT_LT(worstRise, 0.2f);
    engine::Object::Destroy(enemy->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace brine
