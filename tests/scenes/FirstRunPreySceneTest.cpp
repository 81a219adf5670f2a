// A new player's first wild run at 1280 x 720 on a fresh save, played the simplest way: hold
// forward and steer towards the nearest prey, the green dot of the radar.
// Within 20 s of game time from the scene's load, prey must be on screen near enough to make
// out, and then within the orca's bite reach, with the "Bite!" prompt up, where Space lands a bite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "gameplay/BitePrompt.h"
#include "gameplay/GameController.h"
#include "gamesupport/RealGameplaySceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/UISystem.h"
#include "player/BrinePlayer.h"
#include "scenes/CreatureTemplates.h"

namespace brine {
namespace {

using engine::KeyCode;
using engine::Vector3;
using EnemyType = Constants::EnemyType;

// Near enough that a creature on screen reads as one, not as a speck on the horizon.
constexpr float kMakeOutDistance = 45.0f;
constexpr double kDeadline = 20.0;

// The parameter is the random seed: each seed is another new player's first sea.
class FirstRunPreySceneTest : public brine_test::RealGameplaySceneFixture,
                              public ::testing::WithParamInterface<uint64_t> {
 protected:
  // The nearest living prey: where the radar's green dot points. With isInSight, only prey the
  // main camera draws within kMakeOutDistance; null when there is none.
  Enemy* NearestPrey(bool isInSight) const {
    const Vector3 orca = built.orca.orca->transform()->position();
    Enemy* nearest = nullptr;
    float best = isInSight ? kMakeOutDistance : 1e9f;
    for (int value = 1; value <= 9; ++value) {
      const auto type = static_cast<EnemyType>(value);
      if (CreatureTemplates::ValuesOf(type).canAttack) continue;
      for (engine::GameObject* object :
           engine::GameObject::FindGameObjectsWithTag(Constants::EnemyTag(type))) {
        Enemy* enemy = object->GetComponent<Enemy>();
        if (enemy == nullptr || enemy->State() == Constants::EnemyState::kEnemyDead) continue;
        if (isInSight && !IsDrawn(*object)) continue;
        const float distance = (object->transform()->position() - orca).magnitude();
        if (distance < best) {
          best = distance;
          nearest = enemy;
        }
      }
    }
    return nearest;
  }

  static bool IsDrawn(const engine::GameObject& object) {
    for (const engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>()) {
      if (renderer->isVisible()) return true;
    }
    return false;
  }

  // Left or right towards the target, a few degrees of dead band so the orca does not wobble.
  void SteerTowards(const Enemy* target) {
    int turn = 0;
    if (target != nullptr) {
      const engine::Transform* orca = built.orca.orca->transform();
      Vector3 to = target->transform()->position() - orca->position();
      to.y = 0.0f;
      Vector3 ahead = orca->forward();
      ahead.y = 0.0f;
      const float side = ahead.x * to.z - ahead.z * to.x;
      const float sine = side / std::max(1e-3f, ahead.magnitude() * to.magnitude());
      // Positive cross product: the target lies to the left (y up, left-handed axes).
      if (sine > 0.08f) turn = -1;
      if (sine < -0.08f) turn = 1;
    }
    if (turn != turn_) {
      if (turn_ == -1) input().ReleaseKey(0, KeyCode::A);
      if (turn_ == 1) input().ReleaseKey(0, KeyCode::D);
      if (turn == -1) input().PressKey(0, KeyCode::A);
      if (turn == 1) input().PressKey(0, KeyCode::D);
      turn_ = turn;
    }
  }

  int turn_ = 0;
};

// The spawner's randomness must not hide the prey, whatever the seed.
TEST_P(FirstRunPreySceneTest, ANewPlayersFirstWildRunFindsPreyAndBiteReachWithinTwentySeconds) {
  const uint64_t seed = GetParam();
  engine::UISystem::Get().SetScreenSize({1280.0f, 720.0f});
  engine::Random::InitState(seed);
  LoadGameplay(Constants::GameType::kGameTypeNormal);
  const double start = engine::Time::timeAsDouble();
  input().PressKey(0, KeyCode::W);
  double seen = -1.0;
  double inReach = -1.0;
  while (engine::Time::timeAsDouble() - start < kDeadline && inReach < 0.0) {
    Step();
    const double now = engine::Time::timeAsDouble() - start;
    if (seen < 0.0 && NearestPrey(true) != nullptr) seen = now;
    if (built.feedback.bitePrompt->IsShown()) inReach = now;
    SteerTowards(NearestPrey(false));
  }
  std::printf("seed %d: first prey in sight after %.1f s, in bite reach after %.1f s\n",
              static_cast<int>(seed), seen, inReach);
  EXPECT_GE(seen, 0.0) << "no prey on screen within " << kDeadline << " s";
  ASSERT_GE(inReach, 0.0) << "no creature within bite reach within " << kDeadline << " s";
  // The prompt was right: the first press lands on the nearest fish.
  Enemy* prey = NearestPrey(false);
  ASSERT_NE(prey, nullptr);
  const int32_t before = prey->health;
  input().TapKey(0, KeyCode::Space);
  StepSeconds(0.3);
  EXPECT_LT(prey->health, before) << "the bite the prompt offered did not land";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstRunPreySceneTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace brine
