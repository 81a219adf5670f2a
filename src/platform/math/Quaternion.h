#pragma once
// Rotations as unit quaternions (x, y, z, w) in the engine's left-handed frame (x right, y up,
// z forward). A rotation by angle θ about unit axis a is (a·sin(θ/2), cos(θ/2)) and turns a vector
// as q v q*, so Euler(0, 90, 0) turns forward to right and Euler(90, 0, 0) tips forward down.
// Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward): roll, then
// pitch, then yaw about the world axes; eulerAngles() inverts exactly that and reports each angle
// in [0, 360). Angles are degrees. a * b applies b first. Lerp and Slerp clamp their factor and
// take the shorter way round.
#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles that Euler() turns back into this rotation, each in [0, 360); x lies in
  // [0, 90] or [270, 360). At x = ±90 the roll is folded into the yaw and z is reported as 0.
  Vector3 eulerAngles() const;

  // A zero axis gives identity.
  static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
  // angleDegrees in [0, 360]; identity reports angle 0 about right.
  void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
  // The rotation whose forward is along forward and whose up lies in the plane of forward and
  // up. A zero forward gives identity; an up parallel to forward gives the shortest rotation from
  // world forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  // The shortest rotation turning direction from onto direction to; identity when either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  static Quaternion Inverse(Quaternion q);
  // Angle in degrees of the rotation between a and b, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Unit length; a (near) zero quaternion gives identity.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q is expected to be of unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 axis{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(axis, t);
}

inline Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

// Approximate: the same rotation within about 0.16 degrees of float noise. q and -q describe the
// same rotation and compare equal.
constexpr bool operator==(Quaternion a, Quaternion b) {
  const float dot = Quaternion::Dot(a, b);
  return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}

}  // namespace engine
