#pragma once
// A plane of points p with Dot(normal, p) + distance == 0; normal is of unit length and the side
// it points to is the positive side.
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Plane {
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  // The normal is normalised; distance is taken as given.
  Plane(Vector3 normal, float distance);
  Plane(Vector3 normal, Vector3 pointOnPlane);
  // Through three points, normal along Cross(b - a, c - a).
  Plane(Vector3 a, Vector3 b, Vector3 c);

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  Vector3 ClosestPointOnPlane(Vector3 point) const {
    return point - normal * GetDistanceToPoint(point);
  }
  // True when the ray meets the plane ahead of its origin; enter is the distance along the ray.
  // A ray parallel to the plane misses with enter 0.
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
