#include "platform/math/Frustum.h"

#include <cmath>

namespace engine {

namespace {

// The plane a * x + b * y + c * z + d >= 0, scaled so that its normal is of unit length.
Plane MakePlane(float a, float b, float c, float d) {
  const float length = Vector3(a, b, c).magnitude();
  if (length <= 0.0f) return Plane();
  Plane plane;
  plane.normal = Vector3(a, b, c) / length;
  plane.distance = d / length;
  return plane;
}

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& viewProjection) {
  const Matrix4x4& m = viewProjection;
  // A point is inside when -w <= x, y, z <= w in clip space: each bound is the last row of the
  // matrix plus or minus one of the others.
  auto combine = [&](int row, float sign) {
    return MakePlane(m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1),
                     m(3, 2) + sign * m(row, 2), m(3, 3) + sign * m(row, 3));
  };
  Frustum frustum;
  frustum.planes = {combine(0, 1.0f),  combine(0, -1.0f), combine(1, 1.0f),
                    combine(1, -1.0f), combine(2, 1.0f),  combine(2, -1.0f)};
  return frustum;
}

bool Frustum::Contains(Vector3 point) const {
  for (const Plane& plane : planes) {
    if (plane.GetDistanceToPoint(point) < 0.0f) return false;
  }
  return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const Plane& plane : planes) {
    // The box corner furthest along the plane's normal; if even it is behind, all are.
    const Vector3& n = plane.normal;
    const Vector3 e = bounds.extents;
    const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
    if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
