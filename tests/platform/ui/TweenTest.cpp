/*
 * Checks easing curves and the tweens that move or turn an object over time. A test starts a tween
 * on the fixture's panel, advances the engine with StepSeconds(), then reads the transform and
 * counts the completion messages that a MessageRecorder received. With a null receiver the message
 * goes to the tweened object itself, which is why the panel carries a recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Tween.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::EaseType;
using engine::GameObject;
using engine::Quaternion;
using engine::Tween;
using engine::Vector3;

class TweenTest : public EngineFixture {
 protected:
  TweenTest() {
    panel_ = GameObject::Create("Panel");
    panel_->transform()->SetLocalPosition({0, 0, 3});
    recorder_ = panel_->AddComponent<MessageRecorder>();
  }

  GameObject* panel_ = nullptr;
  MessageRecorder* recorder_ = nullptr;
};

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndClampOutside) {
  for (EaseType type : {EaseType::kLinear, EaseType::kEaseInQuad, EaseType::kEaseOutQuad,
                        EaseType::kEaseInOutQuad, EaseType::kEaseInOutSine}) {
    SCOPED_TRACE(engine::Easing::Name(type));
    // The ends are compared exactly, with no tolerance, so rounding in a curve such as the sine
    // one must not show there.
    EXPECT_EQ(engine::Easing::Evaluate(type, 0.0f), 0.0f);
    EXPECT_EQ(engine::Easing::Evaluate(type, 1.0f), 1.0f);
    EXPECT_EQ(engine::Easing::Evaluate(type, -0.5f), 0.0f);
    EXPECT_EQ(engine::Easing::Evaluate(type, 1.5f), 1.0f);
  }
  struct Case {
    EaseType type;
    float t;
    float expected;
  };
  // The in-out quad mirrors its halves: 2 * 0.25 * 0.25 = 0.125 at a quarter, and 1 - 0.125 =
  // 0.875 at three quarters.
  const std::vector<Case> cases = {
      {EaseType::kLinear, 0.25f, 0.25f},      {EaseType::kEaseInQuad, 0.5f, 0.25f},
      {EaseType::kEaseOutQuad, 0.5f, 0.75f},  {EaseType::kEaseInOutQuad, 0.25f, 0.125f},
      {EaseType::kEaseInOutQuad, 0.5f, 0.5f}, {EaseType::kEaseInOutQuad, 0.75f, 0.875f},
      {EaseType::kEaseInOutSine, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::Easing::Name(c.type)) + " " + std::to_string(c.t));
    EXPECT_NEAR(engine::Easing::Evaluate(c.type, c.t), c.expected, 1e-6f);
  }
}

TEST_F(TweenTest, MoveEndsExactlyAtTheTargetAndSendsItsMessageOnce) {
  Tween::MoveTo(panel_, {-800, 0, 3}, 0.5f, EaseType::kEaseInOutQuad, nullptr, "MovementComplete");
  StepSeconds(0.25);
  const float halfway = panel_->transform()->localPosition().x;
  // The exact midpoint is -400. The curve is steepest there, about 3200 units a second, so the
  // margin of 100 allows for roughly 0.03 s of frame timing.
  EXPECT_LT(halfway, -300.0f);
  EXPECT_GT(halfway, -500.0f);
  EXPECT_EQ(recorder_->count("MovementComplete"), 0);

  // 0.55 s in all, just past the 0.5 s duration; the further second below would expose a repeated
  // message.
  StepSeconds(0.3);
  EXPECT_EQ(panel_->transform()->localPosition(), Vector3(-800, 0, 3));
  EXPECT_EQ(recorder_->count("MovementComplete"), 1);
  StepSeconds(1.0);
  EXPECT_EQ(recorder_->count("MovementComplete"), 1);
  EXPECT_FALSE(Tween::IsTweening(panel_));
}

TEST_F(TweenTest, MoveAndTurnRunSideBySideAndEachReportsItsEnd) {
  GameObject* receiver = GameObject::Create("Receiver");
  auto* other = receiver->AddComponent<MessageRecorder>();
  Tween::MoveTo(panel_, {0, 10, 0}, 1.0f, EaseType::kLinear, receiver, "MovementComplete");
  // A move and a turn are different kinds, so the second call does not replace the first, and the
  // receiver gets one message from each.
  Tween::RotateTo(panel_, Vector3(0, 90, 0), 1.0f, EaseType::kLinear, receiver, "MovementComplete");
  StepSeconds(0.5);
  EXPECT_NEAR(panel_->transform()->localPosition().y, 5.0f, 0.2f);
  EXPECT_NEAR(panel_->transform()->localEulerAngles().y, 45.0f, 2.0f);
  StepSeconds(0.6);
  EXPECT_EQ(panel_->transform()->localPosition(), Vector3(0, 10, 0));
  // Measures the angle between the rotations because two quaternions of opposite sign describe the
  // same one.
  EXPECT_NEAR(Quaternion::Angle(panel_->transform()->localRotation(), Quaternion::Euler(0, 90, 0)),
              0.0f, 0.01f);
  EXPECT_EQ(other->count("MovementComplete"), 2);
  // The tweened object's own components are not the receiver here.
  EXPECT_EQ(recorder_->count("MovementComplete"), 0);
}

TEST_F(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOneWithoutItsMessage) {
  Tween::MoveTo(panel_, {100, 0, 0}, 0.5f, EaseType::kLinear, nullptr, "MovementComplete");
  StepSeconds(0.25);
  Tween::MoveTo(panel_, {0, 0, 0}, 0.5f, EaseType::kLinear, nullptr, "MovementComplete");
  // Long enough for the first move to have finished too, so a count of one shows that its message
  // was dropped.
  StepSeconds(1.0);
  EXPECT_EQ(panel_->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(recorder_->count("MovementComplete"), 1);
  // One Tween component is still on the panel after the motion has ended, so its presence does not
  // mean that a tween is running.
  EXPECT_EQ(panel_->GetComponents<Tween>().size(), 1u);
}

TEST_F(TweenTest, TweenStandsStillAtTimeScaleZero) {
  Tween::MoveTo(panel_, {10, 0, 3}, 0.5f, EaseType::kLinear, nullptr, "MovementComplete");
  StepSeconds(0.2);
  const Vector3 before = panel_->transform()->localPosition();
  engine::Time::SetTimeScale(0.0f);
  // Four times the whole duration: a tween running on unscaled time would finish here. Once the
  // scale is back, about 0.3 s remain, which the 0.4 s step covers.
  StepSeconds(2.0);
  EXPECT_EQ(panel_->transform()->localPosition(), before);
  EXPECT_EQ(recorder_->count("MovementComplete"), 0);
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(0.4);
  EXPECT_EQ(recorder_->count("MovementComplete"), 1);
}

TEST_F(TweenTest, MessageToADestroyedReceiverIsDroppedWithALogLine) {
  GameObject* receiver = GameObject::Create("Receiver");
  receiver->AddComponent<MessageRecorder>();
  Tween::MoveTo(panel_, {10, 0, 0}, 0.1f, EaseType::kLinear, receiver, "MovementComplete");
  // The receiver goes while the tween still refers to it. The move must finish all the same; only
  // the message is lost.
  engine::Object::Destroy(receiver);
  StepSeconds(0.3);
  EXPECT_EQ(panel_->transform()->localPosition(), Vector3(10, 0, 0));
  EXPECT_TRUE(engine::Log::CapturedContains("receiver of 'MovementComplete' is gone"));
}

TEST_F(TweenTest, StopEndsATweenWithoutItsMessageAndNullObjectsAreRefused) {
  Tween::MoveTo(panel_, {10, 0, 0}, 0.5f, EaseType::kLinear, nullptr, "MovementComplete");
  StepSeconds(0.1);
  Tween::Stop(panel_);
  StepSeconds(1.0);
  // Stopping leaves the panel where it was, about a fifth of the way, instead of jumping to the
  // target.
  EXPECT_LT(panel_->transform()->localPosition().x, 10.0f);
  EXPECT_EQ(recorder_->count("MovementComplete"), 0);
  // A null object starts nothing: the caller gets null back and the log says why.
  EXPECT_EQ(Tween::MoveTo(nullptr, {}, 1.0f), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("Tween: no object to move"));
}

}  // namespace
}  // namespace engine_test
