/*
 * Works out lengths, directions, angles and limited moves for 2-vectors. The static functions take
 * vectors by value and return new results; only the mutable index operator reaches a component in
 * place.
 */
#include "platform/math/Vector2.h"

#include <algorithm>
#include <stdexcept>

#include "platform/math/Mathf.h"

namespace engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw std::out_of_range("Vector2 index must be 0 or 1");
  }
}

// Reuses the switch above; const is cast away only to read, and a copy is returned.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  // Below this length the direction is float noise, so there is none to report.
  if (length > 1e-5f) return *this / length;
  return zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float distance = toTarget.magnitude();
  // At distance 0 a negative step fails the first test, so the second prevents 0 / 0. From (0, 0)
  // towards (3, 4) by 2 the distance is 5 and the result (1.2, 1.6).
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + toTarget / distance * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The z component of the 3D cross product: positive from right to up.
  const float cross = from.x * to.y - from.y * to.x;
  return Angle(from, to) * Mathf::Sign(cross);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqrLength = v.sqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrLength) * maxLength;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

// Only right for a unit normal: (1, -1) off (0, 1) has dot product -1 and gives (1, 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

}  // namespace engine
