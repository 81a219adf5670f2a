/*
 * Checks that the pose a body is drawn at can differ from the pose that code reads. With
 * interpolation on, the drawn matrix runs between the last two physics steps while position()
 * stays at the last one; with it off, both agree. Children must follow their body's drawn pose,
 * and a move made by code must show without blending.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class DrawnPoseTest : public engine_test::EngineFixture {};

// 60 frames a second over 50 steps a second: one frame in six has no step, and a body drawn at
// its simulated pose would stand still in it.
TEST_F(DrawnPoseTest, ABodyIsDrawnBetweenItsStepsWhileCodeReadsTheStepsPose) {
  engine().GetSystem<engine::PhysicsWorld>().SetInterpolating(true);
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 10, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({3.0f, 0.0f, 0.0f});
  Step();
  // Below any x the ball can be drawn at, so the first comparison in the loop holds.
  float lastDrawn = -1.0f;
  int framesWithoutStep = 0;
  for (int frame = 0; frame < 12; ++frame) {
    const float simulatedBefore = ball->position().x;
    Step();
    const float simulated = ball->position().x;
    const double stepsRun = engine::Time::fixedTimeAsDouble() / engine::Time::fixedDeltaTime();
    EXPECT_NEAR(simulated, 3.0f * 0.02f * static_cast<float>(stepsRun), 1e-4f)
        << "code reads the pose of the last step";
    if (simulated == simulatedBefore) ++framesWithoutStep;
    // One step moves the ball 3 * 0.02 = 0.06 m. alpha is the share of a step that has passed
    // since the last one: at 0.25 the ball is drawn 0.045 m behind its simulated place.
    const float drawn = ball->transform()->drawnLocalToWorldMatrix().GetColumn3(3).x;
    const float alpha = static_cast<float>(
        (engine::Time::timeAsDouble() - engine::Time::fixedTimeAsDouble()) / 0.02);
    EXPECT_NEAR(drawn, simulated - 0.06f * (1.0f - alpha), 1e-4f) << "between the last two steps";
    EXPECT_GT(drawn, lastDrawn) << "moving on every frame";
    lastDrawn = drawn;
  }
  EXPECT_EQ(framesWithoutStep, 2);

  // Moved by code: drawn where code put it, at once.
  ball->transform()->SetPosition({50.0f, 10.0f, 0.0f});
  // Called directly instead of through Step(), so no physics step can move the ball between the
  // jump and the check.
  engine().GetSystem<engine::PhysicsWorld>().AfterLateUpdate();
  EXPECT_EQ(ball->transform()->drawnLocalToWorldMatrix().GetColumn3(3).x, 50.0f);
}

TEST_F(DrawnPoseTest, ChildrenAreDrawnWithTheirBodyAndHeadlessEnginesDrawTheSimulatedPose) {
  EXPECT_FALSE(engine().GetSystem<engine::PhysicsWorld>().isInterpolating());
  engine::Rigidbody* ball = physics_test::MakeBall("Ball", {0, 10, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({3.0f, 0.0f, 0.0f});
  engine::GameObject* model = engine::GameObject::Create("Model");
  model->transform()->SetParent(ball->transform(), false);
  model->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  StepSeconds(0.1);
  // 0.1 s ends on a step; one more frame leaves the time between two steps, where an interpolated
  // pose would differ from the simulated one. Without it the equality could hold by chance.
  Step();
  EXPECT_EQ(model->transform()->drawnLocalToWorldMatrix().GetColumn3(3).x,
            model->transform()->position().x);

  engine().GetSystem<engine::PhysicsWorld>().SetInterpolating(true);
  Step();
  const float bodyDrawn = ball->transform()->drawnLocalToWorldMatrix().GetColumn3(3).x;
  const Vector3 modelDrawn = model->transform()->drawnLocalToWorldMatrix().GetColumn3(3);
  EXPECT_LT(bodyDrawn, ball->position().x);
  // The child takes the body's lag in x and keeps its own offset: 10 + 1 = 11 in y.
  EXPECT_NEAR(modelDrawn.x, bodyDrawn, 1e-5f);
  EXPECT_NEAR(modelDrawn.y, 11.0f, 1e-5f);
}

}  // namespace
