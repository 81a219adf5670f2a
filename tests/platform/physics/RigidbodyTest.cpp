/*
 * Checks how a body's settings steer its motion: drag, frozen axes, kinematic mode, gravity and
 * refused values. Typically a test builds a small scene with the physics_test helpers, sets bodies
 * up through their setters, advances the engine with StepSeconds() and compares pose and velocity
 * with numbers worked out by hand. The last test runs RunPile() twice with an engine restart
 * between, and compares the two results as bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

class RigidbodyTest : public engine_test::EngineFixture {};

TEST_F(RigidbodyTest, DragTenBringsAMovingBodyNearlyToRestInHalfASecond) {
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 10, 0});
  ball->SetUseGravity(false);
  ball->SetDrag(10.0f);
  ball->SetVelocity({10.0f, 0.0f, 0.0f});
  StepSeconds(0.5);
  // 25 fixed steps of v <- v / (1 + 10 * 0.02).
  EXPECT_NEAR(ball->velocity().x, 10.0f / std::pow(1.2f, 25.0f), 1e-4f);
  // 1.2^25 is about 95.4, so 10 m/s drops to about 0.105 m/s, a little under this bound.
  EXPECT_LT(ball->velocity().magnitude(), 0.15f);
  EXPECT_EQ(ball->position().y, 10.0f) << "no gravity, no fall";
}

TEST_F(RigidbodyTest, FrozenRotationSurvivesACollisionWhileCodeMayStillTurnIt) {
  physics_test::MakeFlatTerrain(0.0f);
  engine::BoxCollider* crate = physics_test::MakeBox("Crate", {4.0f, 0.5f, 4.0f}, {1, 1, 1});
  auto* crateBody = crate->gameObject()->AddComponent<engine::Rigidbody>();
  // Set before the turn below, so the test also shows that the constraint does not block a
  // rotation written by code.
  crateBody->SetConstraints(RigidbodyConstraints::kFreezeRotation);
  const Quaternion turned = Quaternion::Euler(0, 30, 0);
  crate->transform()->SetRotation(turned);
  // Strikes the crate's upper corner, which would spin a free crate.
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {2.0f, 0.95f, 3.6f}, 0.3f);
  ball->SetUseGravity(false);
  ball->SetVelocity({8.0f, 0.0f, 0.0f});

  StepSeconds(1.0);
  // Without this check a ball that missed would leave the rotation unchanged and the test would
  // still pass.
  EXPECT_GT(crateBody->position().x, 4.05f) << "the crate was hit and pushed";
  const Quaternion after = crate->transform()->rotation();
  EXPECT_EQ(std::memcmp(&after, &turned, sizeof after), 0) << "rotation changed bit for bit";
  EXPECT_EQ(crateBody->angularVelocity().sqrMagnitude(), 0.0f);
}

TEST_F(RigidbodyTest, FrozenPositionAxisKeepsItsCoordinateUnderGravity) {
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 5, 0});
  ball->SetConstraints(RigidbodyConstraints::kFreezePositionY);
  // Gravity stays on and the start velocity points partly upwards, so y is pulled both ways; the 3
  // m/s must be cleared as well.
  ball->SetVelocity({1.0f, 3.0f, 0.0f});
  StepSeconds(1.0);
  EXPECT_EQ(ball->position().y, 5.0f);
  EXPECT_EQ(ball->velocity().y, 0.0f);
  EXPECT_NEAR(ball->position().x, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndFollowsCodeAndDynamicBodyKeepsVelocityOnMove) {
  engine::Rigidbody* platform = physics_test::MakeBall("Platform", {0, 5, 0});
  platform->SetIsKinematic(true);
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {10, 5, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({0, 0, 2});
  StepSeconds(0.5);
  EXPECT_EQ(platform->position().y, 5.0f);

  platform->transform()->SetPosition({0, 7, 0});
  // Moved while in motion: x must stay at 20 and not fall back to the 10 it had before, while the
  // 2 m/s along z goes on.
  ball->transform()->SetPosition({20, 5, 0});
  StepSeconds(0.5);
  EXPECT_EQ(platform->position().y, 7.0f);
  EXPECT_NEAR(ball->position().x, 20.0f, 1e-5f) << "a move by code is not undone";
  EXPECT_NEAR(ball->velocity().z, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityIsAWorldSettingAndCanBeTurnedOffPerBody) {
  engine::Rigidbody* falling = physics_test::MakeBall("Falling", {0, 100, 0});
  engine::Rigidbody* floating = physics_test::MakeBall("Floating", {10, 100, 0});
  floating->SetUseGravity(false);
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
  engine::Physics::SetGravity({0.0f, -20.0f, 0.0f});
  StepSeconds(1.0);
  EXPECT_NEAR(falling->velocity().y, -20.0f, 0.5f);
  EXPECT_EQ(floating->position().y, 100.0f);
}

TEST_F(RigidbodyTest, BadSettingsAreLoggedAndKept) {
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 0, 0});
  ball->SetMass(-1.0f);
  EXPECT_EQ(ball->mass(), 1.0f);
  EXPECT_TRUE(engine::Log::CapturedContains("mass must be a positive number"));

  engine::TerrainCollider* floor = physics_test::MakeFlatTerrain(3.0f);
  // Each case breaks one rule: a single column spans no cell, though 1 * 4 matches its 4 samples;
  // 3 * 3 needs 9 samples, not 8; NaN has its own row because a test like cell <= 0 is false for
  // it.
  struct Case {
    const char* what;
    int width, length;
    size_t samples;
    float cell;
  } cases[] = {{"too small", 1, 4, 4, 1.0f},
               {"count mismatch", 3, 3, 8, 1.0f},
               {"zero cell", 3, 3, 9, 0.0f},
               {"NaN cell", 3, 3, 9, NAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The refused samples are 1 while the field holds 3, so the first height shows whether the old
    // data survived.
    EXPECT_FALSE(floor->SetHeights(c.width, c.length, std::vector<float>(c.samples, 1.0f), c.cell));
    EXPECT_EQ(floor->width(), 9);
    EXPECT_EQ(floor->heights().front(), 3.0f);
  }
  EXPECT_FALSE(floor->SetHeights(2, 2, {0.0f, 1.0f, NAN, 2.0f}, 1.0f));
  EXPECT_EQ(floor->width(), 9);
}

// Positions and rotations of a run, as raw bytes.
std::vector<float> RunPile() {
  std::vector<engine::Rigidbody*> bodies;
  physics_test::MakeFlatTerrain(0.0f);
  // Sideways offsets of 0, 0.3 and 0.6 and growing tilts make the boxes land unevenly, so contacts
  // shape the result.
  for (int i = 0; i < 12; ++i) {
    engine::BoxCollider* box = physics_test::MakeBox(
        "Box" + std::to_string(i), {3.5f + 0.3f * (i % 3), 1.0f + 1.1f * i, 4.0f}, {1, 1, 1});
    box->transform()->SetRotation(Quaternion::Euler(7.0f * i, 11.0f * i, 0.0f));
    bodies.push_back(box->gameObject()->AddComponent<engine::Rigidbody>());
  }
  engine::Engine::Current().StepSeconds(3.0);
  std::vector<float> state;
  for (engine::Rigidbody* body : bodies) {
    const Vector3 p = body->position();
    const Quaternion q = body->transform()->rotation();
    // Seven floats per body in creation order, so index 1 is the first box's y, which starts at
    // 1.0.
    state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return state;
}

TEST_F(RigidbodyTest, SameSceneAndStepsGiveTheSameFinalStateBitForBit) {
  const std::vector<float> first = RunPile();
  // The second pile must start in a new scene, or it would fall onto the first one. RunPile()
  // returns plain floats, which outlive the old engine.
  RestartEngine();
  const std::vector<float> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The pile fell: not a trivially equal frozen state.
  EXPECT_LT(first[1], 1.0f);
}

}  // namespace
