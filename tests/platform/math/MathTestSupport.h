/*
 * Lets GoogleTest print vectors, quaternions and colours as component lists, and adds comparisons
 * for results that carry rounding error.
 */
#pragma once
// Readable failure messages and tolerance checks for the math value types.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// These overloads have to stay in the namespace of the types they print, because GoogleTest finds
// PrintTo by argument-dependent lookup.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

// The tolerance applies to each component, not to the distance between the vectors. Failures point
// at this helper, so callers in loops need a SCOPED_TRACE to show which case failed.
inline void ExpectVectorNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q and -q are the same turn.
inline void ExpectSameRotation(engine::Quaternion actual, engine::Quaternion expected,
                               float toleranceDegrees = 0.01f) {
  EXPECT_LE(engine::Quaternion::Angle(actual, expected), toleranceDegrees)
      << "actual " << testing::PrintToString(actual) << " expected "
      << testing::PrintToString(expected);
}
