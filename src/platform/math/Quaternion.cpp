#include "platform/math/Quaternion.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Quaternion arithmetic in double, so that decompositions keep float precision at the end.
struct QuatD {
  double x, y, z, w;
};

QuatD Multiply(QuatD a, QuatD b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD Conjugate(QuatD q) { return {-q.x, -q.y, -q.z, q.w}; }

Quaternion ToFloat(QuatD q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// Wraps degrees into [0, 360); float rounding of a tiny negative angle must not yield 360.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  // Columns of the rotation matrix are the turned axes.
  const double m00 = right.x, m01 = up.x, m02 = forward.x;
  const double m10 = right.y, m11 = up.y, m12 = forward.y;
  const double m20 = right.z, m21 = up.z, m22 = forward.z;
  const double trace = m00 + m11 + m22;
  QuatD q{};
  // Divide by the largest of the four candidate components to stay well conditioned.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return ToFloat(q).normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const double hx = xDegrees * kDegToRad * 0.5;
  const double hy = yDegrees * kDegToRad * 0.5;
  const double hz = zDegrees * kDegToRad * 0.5;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // Expanded yaw * pitch * roll.
  return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                  cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::eulerAngles() const {
  const double norm = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (norm < 1e-12) return Vector3::zero;
  const QuatD q{x / norm, y / norm, z / norm, w / norm};
  // Rotation matrix entries used by the yaw * pitch * roll decomposition.
  const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
  const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
  const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
  const double sinPitch = std::fmax(-1.0, std::fmin(1.0, -m12));
  const double pitch = std::asin(sinPitch);
  const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  // Near ±90 pitch yaw and roll turn about the same axis; give it all to yaw.
  const double yaw = cosPitch < 1e-5 ? std::atan2(-m20, m00) : std::atan2(m02, m22);
  // Roll is whatever remains once yaw and pitch are undone, so Euler() of the result gives this
  // rotation back even where the decomposition is ill-conditioned.
  const QuatD yawQ{0.0, std::sin(yaw * 0.5), 0.0, std::cos(yaw * 0.5)};
  const QuatD pitchQ{std::sin(pitch * 0.5), 0.0, 0.0, std::cos(pitch * 0.5)};
  const QuatD rollQ = Multiply(Conjugate(Multiply(yawQ, pitchQ)), q);
  const double roll = 2.0 * std::atan2(rollQ.z, rollQ.w);
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg),
          WrapDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero) return identity;
  const double half = angleDegrees * kDegToRad * 0.5;
  const double s = std::sin(half);
  return ToFloat({unit.x * s, unit.y * s, unit.z * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angleDegrees = static_cast<float>(2.0 * std::acos(w) * kRadToDeg);
  const double s = std::sqrt(1.0 - w * w);
  if (s < 1e-6) {
    angleDegrees = 0.0f;
    axis = Vector3::right;
    return;
  }
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                 static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  const float cosine = Vector3::Dot(a, b);
  if (cosine < -1.0f + 1e-6f) {
    // Opposite directions: any half turn about a perpendicular axis is shortest.
    const Vector3 helper = std::abs(a.x) < 0.9f ? Vector3::right : Vector3::up;
    const Vector3 axis = Vector3::Cross(a, helper).normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float u = 1.0f - t;
  const float v = t * sign;
  return Quaternion(a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v)
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  double cosine = Dot(a, b);
  if (cosine < 0.0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // Nearly equal rotations: the arc is a line and sin(angle) would divide by almost zero.
  if (cosine > 0.9995) return LerpUnclamped(a, b, t);
  const double angle = std::acos(cosine);
  const double sinAngle = std::sin(angle);
  const double u = std::sin((1.0 - t) * angle) / sinAngle;
  const double v = std::sin(t * angle) / sinAngle;
  return ToFloat({a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v})
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqrNorm = Dot(q, q);
  if (sqrNorm < 1e-20f) return identity;
  return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // atan2 of the relative rotation keeps small angles exact where acos of a dot would not.
  const Quaternion relative = Inverse(a.normalized()) * b.normalized();
  const double vectorLength =
      std::sqrt(double(relative.x) * relative.x + double(relative.y) * relative.y +
                double(relative.z) * relative.z);
  return static_cast<float>(2.0 * std::atan2(vectorLength, std::fabs(relative.w)) * kRadToDeg);
}

Quaternion Quaternion::normalized() const {
  const double norm = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (norm < 1e-10) return identity;
  return ToFloat({x / norm, y / norm, z / norm, w / norm});
}

}  // namespace engine
