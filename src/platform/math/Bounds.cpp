/*
 * Implements the box operations on top of min() and max(), which are derived from centre and
 * extents on each call. Growing to hold a point goes through SetMinMax, and SqrDistance builds on
 * ClosestPoint.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  extents = (max - min) * 0.5f;
  // Needs the new extents: min 2 and max 6 give extents 2 and centre 4.
  center = min + extents;
}

bool Bounds::Contains(Vector3 point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  const Vector3 otherLo = other.min();
  const Vector3 otherHi = other.max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, as they carry the other box's lowest and highest value on
  // every axis.
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

Vector3 Bounds::ClosestPoint(Vector3 point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
          Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
  return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  // Starting at 0 rules out boxes behind the origin and gives 0 for an origin inside.
  float entry = 0.0f;
  float exit = Mathf::Infinity;
  // Slab test: clip the ray's parameter range against each pair of faces in turn.
  for (int axis = 0; axis < 3; ++axis) {
    const float origin = ray.origin[axis];
    const float direction = ray.direction[axis];
    if (std::fabs(direction) < 1e-12f) {
      // A ray parallel to these faces never crosses them, so it misses unless it starts between
      // them; dividing by its direction would be meaningless.
      if (origin < lo[axis] || origin > hi[axis]) return false;
      continue;
    }
    float near = (lo[axis] - origin) / direction;
    float far = (hi[axis] - origin) / direction;
    // A negative direction meets the high face first.
    if (near > far) std::swap(near, far);
    entry = std::max(entry, near);
    exit = std::min(exit, far);
    if (entry > exit) return false;
  }
  // Written only on a hit. Origin -5, direction 1 and faces at -1 and 1 give near 4 and far 6, so
  // 4.
  distance = entry;
  return true;
}

}  // namespace engine
