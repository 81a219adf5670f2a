// Weather and wakes must move in the world: rain that rides along with the camera hangs still on
// screen, and a wake that follows its swimmer is no trail at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/rendering/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public engine_test::EngineFixture {
 protected:
  ParticleSystem* Make(Vector3 position) {
    ParticleSystem* system = nullptr;
    LoadScene("Particles", [&] {
      GameObject* object = GameObject::Create("Effect");
      object->transform()->SetPosition(position);
      system = object->AddComponent<ParticleSystem>();
    });
    return system;
  }
};

TEST_F(ParticleSystemTest, RainFallsThroughItsBoxAndStaysInTheWorldWhenTheBoxMoves) {
  ParticleSystem* rain = Make({0.0f, 15.0f, 0.0f});
  rain->boxSize = {60.0f, 30.0f, 60.0f};
  rain->maxParticles = 200;
  rain->velocity = {0.0f, -12.0f, 0.0f};
  Step();
  ASSERT_EQ(rain->particles().size(), 200u);
  const ParticleSystem::Particle first = rain->particles()[0];
  Step();
  const ParticleSystem::Particle next = rain->particles()[0];
  const float fall = first.position.y - next.position.y;
  // One frame of 12 m/s, unless the drop wrapped from the bottom back to the top.
  EXPECT_TRUE(std::fabs(fall - 12.0f * Time::deltaTime()) < 1e-3f || next.position.y > 25.0f);
  EXPECT_FLOAT_EQ(next.position.x, first.position.x);

  // The box moves 10 m with the camera in one frame: the drops do not move with it, and the
  // ones left behind come in on the far side, so the box stays full.
  rain->transform()->SetPosition({10.0f, 15.0f, 0.0f});
  const std::vector<ParticleSystem::Particle> before = rain->particles();
  Step();
  int unmovedInX = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const ParticleSystem::Particle& p = rain->particles()[i];
    EXPECT_GE(p.position.x, -20.0f - 1e-3f);
    EXPECT_LT(p.position.x, 40.0f + 1e-3f);
    EXPECT_GE(p.position.y, 0.0f - 1e-3f);
    EXPECT_LT(p.position.y, 30.0f + 1e-3f);
    unmovedInX += std::fabs(p.position.x - before[i].position.x) < 1e-4f ? 1 : 0;
  }
  EXPECT_GT(unmovedInX, 150) << "most drops keep their place in the world";
  EXPECT_LT(unmovedInX, 200) << "those behind the moved box came in ahead";
}

TEST_F(ParticleSystemTest, WakeIsThrownOnlyWhileItsEmitterMovesAndBelowItsHeightThenFades) {
  ParticleSystem* wake = Make({0.0f, 0.0f, 0.0f});
  wake->emissionPerMetre = 2.0f;
  wake->lifetime = 1.0f;
  wake->velocity = Vector3::zero;
  wake->endAlpha = 0.0f;
  wake->maxEmitHeight = 0.5f;
  StepSeconds(0.5);
  EXPECT_TRUE(wake->particles().empty()) << "a resting swimmer leaves no wake";

  for (int i = 1; i <= 10; ++i) {
    wake->transform()->SetPosition({0.0f, 0.0f, static_cast<float>(i)});
    Step();
  }
  // 10 m at 2 per metre, laid along the path behind the emitter.
  EXPECT_EQ(wake->particles().size(), 20u);
  for (const ParticleSystem::Particle& p : wake->particles()) {
    EXPECT_GE(p.position.z, 0.0f);
    EXPECT_LE(p.position.z, 10.0f);
  }
  const float youngAlpha = wake->ColorOf(wake->particles().back()).a;
  StepSeconds(0.6);
  EXPECT_LT(wake->ColorOf(wake->particles().back()).a, youngAlpha);
  StepSeconds(0.6);
  EXPECT_TRUE(wake->particles().empty()) << "every particle lived its second";

  // On land (above the emit height) nothing is thrown however far it goes.
  wake->transform()->SetPosition({0.0f, 2.0f, 10.0f});
  Step();
  for (int i = 1; i <= 10; ++i) {
    wake->transform()->SetPosition({0.0f, 2.0f, 10.0f + static_cast<float>(i)});
    Step();
  }
  EXPECT_TRUE(wake->particles().empty());
}

TEST_F(ParticleSystemTest, EffectsDrawNoNumbersFromTheGamesRandomSequence) {
  Random::InitState(42);
  const int expected = Random::Range(0, 1000000);
  Random::InitState(42);
  ParticleSystem* snow = Make({0.0f, 0.0f, 0.0f});
  snow->boxSize = {20.0f, 20.0f, 20.0f};
  snow->velocityJitter = {1.0f, 1.0f, 1.0f};
  snow->swayAmplitude = 0.5f;
  StepSeconds(0.2);
  EXPECT_EQ(Random::Range(0, 1000000), expected);
}

}  // namespace
}  // namespace engine
