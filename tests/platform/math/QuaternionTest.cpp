/*
 * Checks quaternion rotation against hand-worked turns, against a second construction of the same
 * rotation, and against its own inverse operations. Tables fix the sign and order conventions;
 * randomised loops then cover ranges that no table could list, with fixed seeds so that a build
 * draws the same cases again. Angles go in and come out in degrees. Where two routes to a rotation
 * are compared, the rotation counts and not the four numbers, because q and -q turn vectors alike.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/math/MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// One turn: euler holds pitch, yaw and roll in degrees as x, y and z; input is the vector before
// the turn and expected the vector after it.
struct TurnCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionEuler, TurnsAxesTheWayTheConventionStates) {
  // Each case would fail under a right-handed sign or another order of the three turns.
  const TurnCase cases[] = {
      {{0, 90, 0}, Vector3::forward, {1, 0, 0}},
      {{90, 0, 0}, Vector3::forward, {0, -1, 0}},
      {{0, 0, 90}, Vector3::right, {0, 1, 0}},
      {{0, 0, 90}, Vector3::up, {-1, 0, 0}},
      {{-90, 0, 0}, Vector3::forward, {0, 1, 0}},
      {{0, -90, 0}, Vector3::forward, {-1, 0, 0}},
      {{0, 180, 0}, Vector3::forward, {0, 0, -1}},
      // Pitch before yaw: right is yawed to back; yaw first would pitch it up instead.
      {{90, 90, 0}, Vector3::right, {0, 0, -1}},
      {{90, 90, 0}, Vector3::forward, {0, -1, 0}},
      // Roll before yaw: right is rolled up and stays there.
      {{0, 90, 90}, Vector3::right, {0, 1, 0}},
      // Roll before pitch: up is rolled to left, which pitch leaves alone.
      {{90, 0, 90}, Vector3::up, {-1, 0, 0}},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler) + " on " + testing::PrintToString(c.input));
    // Half angles such as 45 degrees have no exact float sine, so a component listed as 0 may come
    // out as a small residue. That calls for an absolute tolerance.
    ExpectVectorNear(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f);
  }
}

// Looks at the raw components, so unlike a comparison of rotations it also fixes the overall sign.
// A pitch of 30 has a half angle of 15 and must give (sin 15, 0, 0, cos 15), about (0.2588, 0, 0,
// 0.9659).
TEST(QuaternionEuler, ComponentsAreTheHalfAngleFormula) {
  const float s = std::sin(15.0f * engine::Mathf::Deg2Rad);
  const float c = std::cos(15.0f * engine::Mathf::Deg2Rad);
  const Quaternion pitch = Quaternion::Euler(30, 0, 0);
  EXPECT_NEAR(pitch.x, s, 1e-6f);
  EXPECT_NEAR(pitch.w, c, 1e-6f);
  EXPECT_FLOAT_EQ(pitch.y, 0.0f);
  EXPECT_FLOAT_EQ(pitch.z, 0.0f);
  // The half angle is 45 degrees here, where sine and cosine are both sqrt(0.5), about 0.7071.
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(yaw.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(yaw.w, std::sqrt(0.5f), 1e-6f);
}

// The rightmost factor acts on a vector first, so the product rolls about forward, then pitches
// about right, then yaws about up, all about axes that stay fixed. Swapping two factors would
// describe a different rotation for most angles.
TEST(QuaternionEuler, EqualsYawTimesPitchTimesRollAboutWorldAxes) {
  std::mt19937 rng(7);
  // Two full turns either way, so the half angles reach 360 degrees and both signs of sine and
  // cosine come up.
  std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
  for (int i = 0; i < 200; ++i) {
    const float x = angle(rng), y = angle(rng), z = angle(rng);
    SCOPED_TRACE(testing::PrintToString(Vector3(x, y, z)));
    const Quaternion composed = Quaternion::AngleAxis(y, Vector3::up) *
                                Quaternion::AngleAxis(x, Vector3::right) *
                                Quaternion::AngleAxis(z, Vector3::forward);
    ExpectSameRotation(Quaternion::Euler(x, y, z), composed);
  }
}

// Angles given to Euler and the angles eulerAngles() must return for that rotation. They may
// differ, since several triples describe one rotation: 725 and 5 degrees of roll are the same
// turn.
struct EulerReadCase {
  Vector3 given;
  Vector3 reported;
};

// Wrapping adds or removes whole turns: -10 + 360 = 350 and 725 - 720 = 5. A pitch of 100 becomes
// 180 - 100 = 80 with 180 added to yaw and roll. At the vertical, {90, 30, 40} gives a yaw of 30 -
// 40 = -10, reported as 350, and {-90, 30, 40} gives 30 + 40 = 70.
TEST(QuaternionEulerAngles, ReportsKnownAnglesInZeroTo360) {
  const EulerReadCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, -370, 725}, {10, 350, 5}},
      {{0, 360, 0}, {0, 0, 0}},
      {{45, 180, 270}, {45, 180, 270}},
      // Pitch past the vertical is read back as the equivalent pitch below 90.
      {{100, 0, 0}, {80, 180, 180}},
      // At the vertical, roll folds into yaw: y - z for +90, y + z for -90.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 40}, {90, 350, 0}},
      {{-90, 30, 40}, {270, 70, 0}},
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const EulerReadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const Vector3 reported = Quaternion::Euler(c.given).eulerAngles();
    ExpectVectorNear(reported, c.reported, 2e-3f);
    // Independent of the table: the reported angles, fed back in, must rebuild the rotation they
    // were read from.
    ExpectSameRotation(Quaternion::Euler(reported), Quaternion::Euler(c.given));
  }
}

// Floats just below 360 lie about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360. Wrapping by
// that addition alone would leave the half-open range 0 to 360.
TEST(QuaternionEulerAngles, TinyNegativeAngleIsNotReportedAs360) {
  const Vector3 reported = Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).eulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(reported[i], 0.0f);
    EXPECT_LT(reported[i], 360.0f);
  }
}

TEST(QuaternionEulerAngles, RoundTripGivesTheSameRotationIncludingNearGimbal) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> angle(-400.0f, 400.0f);
  std::uniform_real_distribution<float> nearVertical(-0.01f, 0.01f);
  for (int i = 0; i < 400; ++i) {
    // Every other case sits within a hundredth of a degree of straight up or down.
    const float x = i % 2 == 0 ? angle(rng) : (i % 4 == 1 ? 90.0f : -90.0f) + nearVertical(rng);
    // Even i draw the pitch from the whole range; i % 4 == 1 puts it near +90 and i % 4 == 3 near
    // -90. That makes 200 general cases and 100 at each pole.
    const Quaternion q = Quaternion::Euler(x, angle(rng), angle(rng));
    SCOPED_TRACE(testing::PrintToString(q));
    const Vector3 reported = q.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(reported[axis], 0.0f);
      EXPECT_LT(reported[axis], 360.0f);
    }
    // Pitch is read back between -90 and 90, which after wrapping means 0 to 90 or 270 to 360. A
    // value such as 100 would mean the equivalent pitch of 80 was not chosen.
    EXPECT_TRUE(reported.x <= 90.0f || reported.x >= 270.0f);
    // The limit is wide because yaw and roll turn about almost the same axis near the vertical,
    // where rounding makes them hard to tell apart.
    ExpectSameRotation(Quaternion::Euler(reported), q, 0.02f);
  }
}

TEST(QuaternionEulerAngles, UnnormalisedQuaternionReadsAsItsRotation) {
  Quaternion q = Quaternion::Euler(20, 40, 60);
  // Scaling all four components keeps the rotation but makes the squared length 9. Formulas that
  // assume unit length would see products of components nine times too large.
  q = {q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  ExpectVectorNear(q.eulerAngles(), {20, 40, 60}, 1e-3f);
}

TEST(QuaternionAngleAxis, MatchesEulerAndIgnoresAxisLength) {
  ExpectSameRotation(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  ExpectSameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0));
  ExpectSameRotation(Quaternion::AngleAxis(-30, Vector3::right), Quaternion::Euler(-30, 0, 0));
  // A zero axis names no direction to turn about, so the angle is dropped and nothing is turned.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
}

// The angle stays below 180 on purpose: 230 degrees about the opposite axis is the same rotation
// as 130 about this one, and the read-back must choose the smaller.
TEST(QuaternionAngleAxis, ToAngleAxisInvertsAngleAxis) {
  const Vector3 axis = Vector3(1, 2, -3).normalized();
  float angle = 0;
  Vector3 readAxis;
  Quaternion::AngleAxis(130, axis).ToAngleAxis(angle, readAxis);
  EXPECT_NEAR(angle, 130.0f, 1e-3f);
  ExpectVectorNear(readAxis, axis, 1e-5f);

  Quaternion::identity.ToAngleAxis(angle, readAxis);
  EXPECT_FLOAT_EQ(angle, 0.0f);
  // No turn has no axis of its own, so the direction is left open. It must still have unit length,
  // so that callers can use it without a check.
  EXPECT_EQ(readAxis.sqrMagnitude(), 1.0f);
}

// Positive pitch tips forward downwards, so {0, -1, 1} needs +45 and the climbing {1, 1, 0} needs
// -45 after a yaw of 90. {0, 0, -3} shows that length does not matter, and a zero direction gives
// no turn.
TEST(QuaternionLookRotation, KnownDirections) {
  struct Case {
    Vector3 forward;
    Quaternion expected;
  };
  const Case cases[] = {
      {Vector3::forward, Quaternion::identity},   {Vector3::right, Quaternion::Euler(0, 90, 0)},
      {{0, 0, -3}, Quaternion::Euler(0, 180, 0)}, {{0, -1, 1}, Quaternion::Euler(45, 0, 0)},
      {{1, 1, 0}, Quaternion::Euler(-45, 90, 0)}, {Vector3::zero, Quaternion::identity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.forward));
    ExpectSameRotation(Quaternion::LookRotation(c.forward), c.expected);
  }
}

// Forward has priority and must be met exactly. The requested up is rarely perpendicular to it, so
// the result can only lean towards that up.
TEST(QuaternionLookRotation, ForwardAlongArgumentAndUpKeptUpright) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
  for (int i = 0; i < 100; ++i) {
    const Vector3 forward(coordinate(rng), coordinate(rng), coordinate(rng));
    const Vector3 up(coordinate(rng), coordinate(rng), coordinate(rng));
    SCOPED_TRACE(testing::PrintToString(forward) + " up " + testing::PrintToString(up));
    const Quaternion q = Quaternion::LookRotation(forward, up);
    ExpectVectorNear(q * Vector3::forward, forward.normalized(), 1e-5f);
    // The turned right is perpendicular to the requested up and the turned up leans towards it.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, up.normalized()), 0.0f, 1e-5f);
    EXPECT_GE(Vector3::Dot(q * Vector3::up, up), 0.0f);
  }
}

// With forward along up, their cross product is zero and gives no sideways axis. The roll is then
// free, so the test looks at forward alone.
TEST(QuaternionLookRotation, ForwardParallelToUpStillFacesForward) {
  for (const Vector3 forward : {Vector3::up, Vector3::down}) {
    SCOPED_TRACE(testing::PrintToString(forward));
    ExpectVectorNear(Quaternion::LookRotation(forward) * Vector3::forward, forward, 1e-6f);
  }
}

TEST(QuaternionFromToRotation, ShortestTurnOntoTarget) {
  ExpectSameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                     Quaternion::Euler(0, 90, 0));
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  for (int i = 0; i < 100; ++i) {
    const Vector3 from(coordinate(rng), coordinate(rng), coordinate(rng));
    const Vector3 to(coordinate(rng), coordinate(rng), coordinate(rng));
    SCOPED_TRACE(testing::PrintToString(from) + " to " + testing::PrintToString(to));
    const Quaternion q = Quaternion::FromToRotation(from, to);
    ExpectVectorNear(q * from.normalized(), to.normalized(), 1e-5f);
    // Landing on the target is not enough, because an extra twist about the target would land
    // there too. Requiring the turn to be as large as the angle between the directions rules that
    // out.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(from, to), 1e-2f);
  }
}

TEST(QuaternionFromToRotation, DegenerateDirections) {
  const Vector3 a(0.3f, -2.0f, 1.0f);
  EXPECT_EQ(Quaternion::FromToRotation(a, a * 4.0f), Quaternion::identity);
  // Opposite directions can be joined by a half turn about any perpendicular axis. The test checks
  // where the vector lands and leaves the axis open.
  ExpectVectorNear(Quaternion::FromToRotation(a, -a) * a, -a, 1e-5f);
  ExpectVectorNear(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right,
                   Vector3::left, 1e-6f);
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, a), Quaternion::identity);
  EXPECT_EQ(Quaternion::FromToRotation(a, Vector3::zero), Quaternion::identity);
}

TEST(QuaternionInterpolation, HalfwayClampedAndUnitLength) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  // Both functions have one signature, so a pointer to each runs through the same checks. At the
  // midpoint the two agree by symmetry.
  for (auto interpolate : {&Quaternion::Lerp, &Quaternion::Slerp}) {
    ExpectSameRotation(interpolate(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(interpolate(a, b, -1.0f), a);
    ExpectSameRotation(interpolate(a, b, 2.0f), b);
    // A plain blend of these two at 0.3 has a squared length of 0.49 + 0.09 + 0.42 * 0.7071, about
    // 0.877, so this fails without a final normalisation.
    const Quaternion mid = interpolate(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
  }
}

TEST(QuaternionInterpolation, TakesTheShorterWayRound) {
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  // The same rotation with the opposite sign must not send the blend the long way (225 degrees).
  const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
  ExpectSameRotation(Quaternion::Lerp(Quaternion::identity, negated, 0.5f),
                     Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(Quaternion::identity, negated, 0.5f),
                     Quaternion::Euler(0, 45, 0));
  // No sign is flipped by hand here: yaw 350 has the half angle 175 and so a negative w, while yaw
  // 10 has a positive one. The two are 20 degrees apart through zero, which is their midpoint.
  ExpectSameRotation(
      Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
      Quaternion::identity);
}

// A quarter of 160 is 40 degrees for the constant rate. The straight blend gives (0.75 + 0.25 cos
// 80, 0.25 sin 80), about (0.793, 0.246), which is a turn of roughly 34.5 degrees.
TEST(QuaternionInterpolation, SlerpTurnsAtConstantRateUnlikeLerp) {
  const Quaternion b = Quaternion::Euler(0, 160, 0);
  EXPECT_NEAR(
      Quaternion::Angle(Quaternion::identity, Quaternion::Slerp(Quaternion::identity, b, 0.25f)),
      40.0f, 1e-3f);
  // Normalised linear blending bunches up in the middle of a wide arc.
  EXPECT_LT(
      Quaternion::Angle(Quaternion::identity, Quaternion::Lerp(Quaternion::identity, b, 0.25f)),
      39.0f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenAngle) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30),
                     Quaternion::Euler(0, 30, 0));
  // A step of 200 exceeds the 90 that remain and must end on the target. The next check has
  // nothing left to turn, where a share computed as step over angle would divide by zero.
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200), target);
  ExpectSameRotation(Quaternion::RotateTowards(target, target, 5), target);
}

TEST(QuaternionAlgebra, ComposeInverseAngleAndEquality) {
  const Quaternion a = Quaternion::Euler(10, 70, -30);
  const Quaternion b = Quaternion::Euler(-50, 5, 120);
  const Vector3 v(1, -2, 3);
  ExpectVectorNear((a * b) * v, a * (b * v), 1e-5f);
  ExpectVectorNear(Quaternion::Inverse(a) * (a * v), v, 1e-5f);
  EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity);
  // cos(0.05 degrees) is only about six float steps below 1, so an angle taken from the arc cosine
  // of the dot product would miss this tolerance.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.1f, 0)), 0.1f, 1e-4f);
  // The yaws differ by 270 degrees, and the angle reported is the shorter way round, 90.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 300, 0)), 90.0f,
              1e-3f);
  // Equality compares rotations, so a quaternion equals its negation. One degree of yaw must still
  // count as different, which bounds the tolerance from the other side.
  EXPECT_EQ(a, (Quaternion{-a.x, -a.y, -a.z, -a.w}));
  EXPECT_NE(a, b);
  EXPECT_NE(Quaternion::identity, Quaternion::Euler(0, 1, 0));
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

}  // namespace
