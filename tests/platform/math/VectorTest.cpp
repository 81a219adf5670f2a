/*
 * Checks the two- and three-component vectors with small cases worked by hand: equality, blending,
 * angles, products, limits on movement, and conversion between the two types. The equality test
 * comes first because the others lean on it: EXPECT_EQ on vectors goes through their own ==, which
 * forgives tiny differences. ExpectVectorNear takes over where a result passes through roots or
 * trigonometry and a stated tolerance is wanted. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The squared length of the difference is compared with 1e-10: an offset of 0.99e-5 squares to
// about 0.98e-10 and is equal, while 1.01e-5 squares to about 1.02e-10 and is not.
TEST(VectorEquality, ThresholdIsSquaredDifferenceBelow1e10) {
  struct Case {
    float offset;
    bool isEqual;
  };
  const Case cases[] = {{0.0f, true}, {0.99e-5f, true}, {1.01e-5f, false}, {1e-3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const Vector3 base(100.0f, -3.0f, 0.5f);
    EXPECT_EQ(Vector3(0, 0, 0) == Vector3(0, c.offset, 0), c.isEqual);
    EXPECT_EQ(Vector3(0, 0, 0) != Vector3(0, 0, c.offset), !c.isEqual);
    // Next to 1 a float moves in steps of about 1.2e-7, so the offsets are rounded here. They
    // become about 0.989e-5 and 1.013e-5, still on their own sides of the limit.
    EXPECT_EQ(Vector2(1, 1) == Vector2(1 + c.offset, 1), c.isEqual);
  }
}

// With t = -1 the unclamped result is a - (b - a): (0 - 10, 10 - 10, -4 - 8) = (-10, 0, -12). The
// clamped form stops at a.
TEST(VectorLerp, FactorIsClampedUnlessUnclamped) {
  const Vector3 a(0, 10, -4);
  const Vector3 b(10, 20, 4);
  struct Case {
    float t;
    Vector3 clamped;
    Vector3 unclamped;
  };
  const Case cases[] = {{-1.0f, a, {-10, 0, -12}},
                        {0.25f, {2.5f, 12.5f, -2}, {2.5f, 12.5f, -2}},
                        {2.0f, b, {20, 30, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(Vector3::Lerp(a, b, c.t), c.clamped);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, c.t), c.unclamped);
    // The Vector3 arguments convert to Vector2 by themselves, dropping z, so one table serves both
    // types.
    EXPECT_EQ(Vector2::Lerp(a, b, c.t), Vector2(c.clamped));
  }
}

// Direction and length are blended separately: halfway between lengths 2 and 4 is 3, pointing at
// 45 degrees. A factor of 3 is clamped to the end point.
TEST(VectorSlerp, TurnsTheDirectionAndBlendsTheLengthLinearly) {
  const float h = std::sqrt(0.5f);
  ExpectVectorNear(Vector3::Slerp(Vector3::forward, Vector3::right, 0.5f), {h, 0, h}, 1e-6f);
  ExpectVectorNear(Vector3::Slerp(Vector3::forward * 2.0f, Vector3::right * 4.0f, 0.5f),
                   Vector3(h, 0, h) * 3.0f, 1e-5f);
  ExpectVectorNear(Vector3::Slerp(Vector3::forward * 2.0f, Vector3::right * 4.0f, 3.0f),
                   Vector3::right * 4.0f, 1e-5f);
  ExpectVectorNear(Vector3::Slerp(Vector3::forward, Vector3::forward * 3.0f, 0.5f),
                   Vector3::forward * 2.0f, 1e-6f);
  // No direction to turn from: the straight line is all there is.
  ExpectVectorNear(Vector3::Slerp(Vector3::zero, Vector3::up * 2.0f, 0.5f), Vector3::up, 1e-6f);
}

TEST(VectorSlerp, OppositeDirectionsTurnThroughAPerpendicular) {
  // Opposite vectors have a zero cross product and so no turning axis of their own. A
  // perpendicular one has to be picked, or the blend would shrink through zero at the middle.
  const Vector3 halfway = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  EXPECT_NEAR(halfway.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(halfway, Vector3::forward), 0.0f, 1e-5f);
  ExpectVectorNear(Vector3::Slerp(Vector3::forward, Vector3::back, 1.0f), Vector3::back, 1e-5f);
  // A level direction turned round stays level all the way: a creature chasing something
  // straight behind it must not rear up through the vertical.
  for (Vector3 from : {Vector3::forward, Vector3::right, Vector3(0.6f, 0.0f, -0.8f)}) {
    SCOPED_TRACE(from.x);
    for (float t : {0.1f, 0.5f, 0.9f}) {
      EXPECT_NEAR(Vector3::Slerp(from, -from, t).y, 0.0f, 1e-5f);
    }
  }
  // Turning about up keeps level directions level but cannot move up itself, so this pair needs
  // another axis. Halfway it must be level and of unit length.
  const Vector3 upright = Vector3::Slerp(Vector3::up, Vector3::down, 0.5f);
  EXPECT_NEAR(upright.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(upright.y, 0.0f, 1e-5f);
}

TEST(VectorNormalize, UnitOrZero) {
  EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
  EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
  Vector3 tiny(1e-7f, 0, 0);
  tiny.Normalize();
  // Below some length the direction is mostly rounding noise and the result is zero. Had the
  // vector been scaled to unit length, x would be 1 and the comparison would fail.
  EXPECT_EQ(tiny, Vector3::zero);
  EXPECT_EQ(Vector2(0, -5).normalized(), Vector2::down);
}

TEST(VectorAngles, UnsignedAndSignedInDegrees) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(1, 0, 1)), 45.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
  // A positive turn about up goes from forward towards right, matching positive yaw.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
  // In the plane, counter-clockwise is positive: from right to up is +90.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
}

TEST(VectorProducts, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  // 1 * 4 - 2 * 5 + 3 * 6 = 12.
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(Vector3(1, 2, 3) * Vector3(2, 3, 4), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

TEST(VectorHelpers, ProjectReflectClampMoveTowards) {
  const Vector3 v(3, 4, 5);
  // The target need not have unit length: 4 * 10 / 100 = 0.4, and 0.4 * 10 = 4. Projecting onto
  // zero gives zero instead of dividing by its length.
  EXPECT_EQ(Vector3::Project(v, {0, 10, 0}), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), Vector3(0, 0, 2));
  // A vector already within the limit is returned as it is, not stretched to it.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 1}, 2), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  // MoveTowards must stop on the target rather than overshoot it.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {0, 0, 10}, 3), Vector3(0, 0, 3));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {0, 0, 1}, 3), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
  EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
}

TEST(Vector2Helpers, SameContractsInThePlane) {
  EXPECT_NEAR(Vector2::Angle(Vector2::right, {1, 1}), 45.0f, 1e-4f);
  // (6, 8) has length 10, so a limit of 5 halves both components.
  EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {0, 10}, 4), Vector2(0, 4));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {0, 1}, 4), Vector2(0, 1));
  EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up), Vector2(1, 1));
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
  EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
}

// The turn limit is in radians, while Angle answers in degrees. The 90 degree gap is cut to 45,
// and the length moves from 1 towards 3 by at most 1, ending at 2.
TEST(VectorRotateTowards, LimitsTurnAndLengthChange) {
  const Vector3 turned = Vector3::RotateTowards(Vector3::forward, Vector3::right * 3.0f,
                                                45.0f * engine::Mathf::Deg2Rad, 1.0f);
  EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward), 45.0f, 1e-3f);
  EXPECT_NEAR(turned.magnitude(), 2.0f, 1e-5f);
}

TEST(VectorIndexAndConversion, ComponentsByIndexAndTwoDimensionalViews) {
  Vector3 v(1, 2, 3);
  v[2] = 7;
  EXPECT_FLOAT_EQ(v[0] + v[1] + v[2], 10.0f);
  // An index outside 0 to 2 throws instead of reading beyond the components; -1 on a Vector2 does
  // the same.
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  // Both conversions are implicit: going to two dimensions drops z, and coming back sets it to 0.
  const Vector2 flat = v;
  EXPECT_EQ(flat, Vector2(1, 2));
  const Vector3 lifted = Vector2(4, 5);
  EXPECT_EQ(lifted, Vector3(4, 5, 0));
}

}  // namespace
