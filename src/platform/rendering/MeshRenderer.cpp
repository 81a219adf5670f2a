/*
 * Carries a mesh's local box into world space and keeps the result between calls. bounds()
 * compares the transform, its pose revision, the mesh pointer and the mesh's box with those of the
 * last computation, and runs ComputeBounds only when one of them differs.
 */
#include "platform/rendering/MeshRenderer.h"

#include <cmath>
#include <utility>

#include "platform/core/Transform.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)) {
  // A null material adds no slot, so materials stays empty.
  if (material) SetMaterial(std::move(material));
}

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  const Mesh* current = mesh.get();
  // The pointer alone would miss a mesh whose box changed in place, so the box is compared by
  // value too.
  if (t == cachedTransform_ && t->poseRevision() == cachedRevision_ && current == cachedMesh_ &&
      (!current || IsSameBoxExactly(current->bounds(), cachedLocal_))) {
    return cachedBounds_;
  }
  cachedBounds_ = ComputeBounds();
  cachedTransform_ = t;
  cachedRevision_ = t->poseRevision();
  cachedMesh_ = current;
  if (current) cachedLocal_ = current->bounds();
  return cachedBounds_;
}

Bounds MeshRenderer::ComputeBounds() const {
  const Transform* t = transform();
  if (!mesh) return Bounds(t->position(), Vector3::zero);
  const Bounds& local = mesh->bounds();
  // The box around a turned box: each world half size is the sum of the turned local half axes.
  const Vector3 ex = t->TransformVector({local.extents.x, 0, 0});
  const Vector3 ey = t->TransformVector({0, local.extents.y, 0});
  const Vector3 ez = t->TransformVector({0, 0, local.extents.z});
  Bounds world;
  world.center = t->TransformPoint(local.center);
  // Without Abs, half axes pointing opposite ways would cancel. Half sizes (2, 1, 1) turned 90
  // degrees about y, unscaled, give (1, 1, 2).
  world.extents = Abs(ex) + Abs(ey) + Abs(ez);
  return world;
}

}  // namespace engine
