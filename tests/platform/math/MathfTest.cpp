/*
 * Checks the scalar maths helpers with small hand-computed cases, with emphasis on the edges:
 * clamped factors, angle wrap-around, zero lengths and steps, halves, and values outside the
 * integer range. The smoothing functions keep their velocity in a variable owned by the caller, so
 * those tests call them in a loop and look at the whole path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

using engine::Mathf;

namespace {

TEST(MathfLerp, ClampsTheFactor) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 5), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
  // An empty range yields 0 instead of dividing 0 by 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
}

TEST(MathfAngles, LerpAngleAndDeltaAngleTakeTheShorterArcAcross0And360) {
  struct Case {
    float a, b, t, expected;
  };
  // The result is the start plus the clamped factor times the shorter arc, and it is not wrapped
  // back into 0..360. From 720 to 10 the arc is +10, so halfway is 725.
  const Case lerps[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},    {0, 270, 0.5f, -45},
      {350, 10, 2.0f, 370}, {350, 10, -1.0f, 350}, {720, 10, 0.5f, 725},
  };
  for (const Case& c : lerps) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f);
  }
  struct Delta {
    float current, target, expected;
  };
  // The difference lies above -180 and up to 180 inclusive, so an exact half turn is positive
  // either way.
  const Delta deltas[] = {{0, 190, -170}, {10, 350, -20}, {350, 10, 20},
                          {0, 180, 180},  {0, -180, 180}, {1080, 30, 30}};
  for (const Delta& d : deltas) {
    SCOPED_TRACE(testing::Message() << d.current << " -> " << d.target);
    EXPECT_NEAR(Mathf::DeltaAngle(d.current, d.target), d.expected, 1e-4f);
  }
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // A step larger than the remaining 20 degrees returns the target itself, 10, not the equivalent
  // 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(MathfWrapping, RepeatStaysHalfOpenAndPingPongBounces) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
  // Float rounding of a tiny negative value must not produce length itself.
  EXPECT_LT(Mathf::Repeat(-1e-6f, 360), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(5, 0), 0.0f);
  // The value rises to 2 and falls back with a period of 4: 3 is one unit past the peak, giving 1,
  // and 4.5 is 0.5 into the next rise.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.5f, 2), 0.5f);
}

TEST(MathfRounding, HalvesToEvenAndIntegerConversions) {
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
  // Out-of-range and NaN values must not reach an undefined float-to-int conversion.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::FloorToInt(-Mathf::Infinity), std::numeric_limits<int>::lowest());
  EXPECT_EQ(Mathf::CeilToInt(std::nanf("")), 0);
  EXPECT_FLOAT_EQ(Mathf::Sign(0), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Sign(-3), -1.0f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfApproximately, RelativeTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // The allowed gap grows with the operands: 0.5 is acceptable at a million, while 0.001 is too
  // much at 1. Next to zero hardly any slack remains.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfSmoothStep, EasesAndClamps) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // 10 * (3 * 0.25^2 - 2 * 0.25^3) = 10 * (0.1875 - 0.03125) = 1.5625.
  EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
}

TEST(MathfSmoothDamp, ApproachesWithoutOvershootAndSettles) {
  float value = 0;
  float velocity = 0;
  float previous = value;
  for (int step = 0; step < 150; ++step) {
    // velocity is updated by each call and must be carried into the next. The 150 steps of 0.02
    // cover 3 seconds, ten times the smoothing time.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 0.02f);
    ASSERT_GE(value, previous) << "step " << step;
    ASSERT_LE(value, 10.0f) << "step " << step;
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(MathfSmoothDamp, MaxSpeedAndZeroStep) {
  float velocity = 0;
  const float moved = Mathf::SmoothDamp(0, 100, velocity, 0.1f, 5.0f, 0.02f);
  // The target is clamped to maxSpeed * smoothTime away, so one step covers well under that.
  EXPECT_LE(moved, 0.5f);
  velocity = 3;
  // A zero time step has to leave both value and velocity untouched.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(4, 100, velocity, 0.1f, 0.0f), 4.0f);
  EXPECT_FLOAT_EQ(velocity, 3.0f);
}

TEST(MathfSmoothDampAngle, GoesTheShortWayAcross360) {
  float value = 350;
  float velocity = 0;
  for (int step = 0; step < 200; ++step) {
    value = Mathf::SmoothDampAngle(value, 10, velocity, 0.2f, 0.02f);
  }
  // The value climbs through 360 and settles at 370, the unwrapped form of 10.
  EXPECT_NEAR(value, 370.0f, 1e-2f);
}

}  // namespace
