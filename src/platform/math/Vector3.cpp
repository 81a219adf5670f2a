/*
 * Computes interpolation, bounded moves and turns, angles and projections of 3-vectors. Turning
 * rests on SlerpUnclamped, which treats direction and length apart: Slerp clamps the factor before
 * calling it, and RotateTowards converts its radian limit into a factor for it. Vectors too short
 * to have a direction are caught first and fall back to straight-line movement, so that no
 * division by a vanishing length takes place there.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <stdexcept>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Below this length a vector's direction is float noise.
constexpr float kMinLength = 1e-5f;

// A unit vector perpendicular to unit vector v; level whenever v is not vertical, so a forward
// direction turned round to its opposite swings about the world's up axis, as a creature turns,
// rather than over its back through the vertical.
Vector3 AnyPerpendicular(Vector3 v) {
  // Works out to (v.z, 0, -v.x), so it has no vertical part; forward gives right.
  const Vector3 level = Vector3::Cross(Vector3::up, v);
  // For a unit v this length is the sine of its angle to the vertical, so the fallback serves
  // directions within about 6 degrees of up or down. Those are far from right, which keeps the
  // second cross product well away from zero.
  if (level.magnitude() > 0.1f) return level.normalized();
  return Vector3::Cross(v, Vector3::right).normalized();
}

}  // namespace

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      throw std::out_of_range("Vector3 index must be 0, 1 or 2");
  }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  if (length > kMinLength) return *this / length;
  return zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// A factor of 0 gives a, while 1 can miss b by a rounding error; factors outside 0 to 1 extend the
// line.
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  // Without two directions there is no arc; fall back to the straight line.
  if (lengthA < kMinLength || lengthB < kMinLength) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lengthA;
  const Vector3 dirB = b / lengthB;
  const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  // Removes the part of dirB that lies along dirA. What is left, once normalised, forms a
  // right-angled pair with dirA, and the cosine and sine below trace the arc in their plane.
  Vector3 across = dirB - dirA * cosine;
  // Nothing left over means the directions are parallel. If they agree, the straight line is
  // already the arc; if they are opposite, no plane is defined and one has to be chosen.
  if (across.magnitude() < kMinLength) {
    if (cosine > 0.0f) return LerpUnclamped(a, b, t);
    across = AnyPerpendicular(dirA);
  } else {
    across = across.normalized();
  }
  const float turned = angle * t;
  const Vector3 direction = dirA * std::cos(turned) + across * std::sin(turned);
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 the turn is 45 degrees and the length 3, giving about
  // (2.12, 2.12, 0).
  return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float distance = toTarget.magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + toTarget / distance * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float lengthCurrent = current.magnitude();
  const float lengthTarget = target.magnitude();
  const float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
  // With no direction to turn from or to, only the magnitude limit applies, as a straight move.
  if (lengthCurrent < kMinLength || lengthTarget < kMinLength) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const float angle = Angle(current, target) * Mathf::Deg2Rad;
  // Already aligned: only the length changes, and the division by angle below is avoided.
  if (angle <= 0.0f) return current / lengthCurrent * length;
  // The cap at 1 stops the turn at target. With 90 degrees (1.571 rad) between them and a limit of
  // 0.5236 rad the fraction is 1/3, a turn of 30 degrees.
  const float fraction = Mathf::Min(1.0f, maxRadiansDelta / angle);
  return SlerpUnclamped(current / lengthCurrent, target / lengthTarget, fraction) * length;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  // The limit is on the product of both lengths, so it is far looser than kMinLength: two vectors
  // of length 1e-5 give 1e-10 and are still measured.
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // Reversing axis flips the sign; right to up about forward is +90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqrLength = v.sqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrLength) * maxLength;
}

// Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) scales it
// by 6 / 4 and gives (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < kMinLength * kMinLength) return zero;
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  // A near-zero planeNormal projects to zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

}  // namespace engine
