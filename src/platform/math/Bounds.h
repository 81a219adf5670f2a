#pragma once
// An axis-aligned box given by its centre and half size (extents) in world units. Containment
// and intersection include the faces. Extents are expected to be non-negative.
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  // size is the full edge lengths; extents become half of it.
  Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  void SetMinMax(Vector3 min, Vector3 max);

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box just enough to hold point (or other).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows every edge by amount (half of it on each side).
  void Expand(float amount);
  void Expand(Vector3 amount);
  // The point of the box nearest to point; point itself when inside.
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from point to the box; 0 inside.
  float SqrDistance(Vector3 point) const;
  // True when the ray meets the box; distance is along the ray to the entry point, 0 when the
  // origin is inside.
  bool IntersectRay(const Ray& ray) const;
  bool IntersectRay(const Ray& ray, float& distance) const;
};

// Approximate, through the vectors' equality of centre and extents.
inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

// Float for float: for caches keyed on a box, where any change at all must count.
inline bool IsSameBoxExactly(const Bounds& a, const Bounds& b) {
  return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
         a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}

}  // namespace engine
