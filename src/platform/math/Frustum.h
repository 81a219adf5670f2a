#pragma once
// The six planes of a camera's view volume, normals pointing inwards, in the order left, right,
// bottom, top, near, far. Built from a view-projection matrix in OpenGL clip space (so the planes
// are in whatever space the matrix maps from, usually the world). The box test is conservative:
// it never rejects a box that is partly inside, but may accept one near a corner of the volume.
#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"

namespace engine {

struct Frustum {
  std::array<Plane, 6> planes;

  static Frustum FromMatrix(const Matrix4x4& viewProjection);

  bool Contains(Vector3 point) const;
  // True when the box is at least partly inside (or is not proven outside).
  bool Intersects(const Bounds& bounds) const;
};

}  // namespace engine
