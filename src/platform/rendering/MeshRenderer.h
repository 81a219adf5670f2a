#pragma once
// Draws a mesh with its materials (one per mesh, the first one used). Its bounds are the mesh's
// local bounds carried through the object's transform (position, rotation and the scale of
// every ancestor); without a mesh they are an empty box at the object's position.
#include <cstdint>
#include <memory>

#include "platform/rendering/Mesh.h"
#include "platform/rendering/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

  // Shared with other renderers; a copy made by Instantiate shows the same mesh.
  std::shared_ptr<Mesh> mesh;

  // Computed again only when the transform's pose, the mesh or its bounds changed.
  Bounds bounds() const final;
  // Final with bounds(): the visibility pass watches this mesh for the box bounds() gives.
  const std::shared_ptr<Mesh>& drawnMesh() const final { return mesh; }
  bool hasPoseKeyedBounds() const final { return true; }

 private:
  Bounds ComputeBounds() const;

  // What cachedBounds_ was computed from; the transform is part of the key, so a copy made by
  // Instantiate cannot take the original's box.
  mutable const Transform* cachedTransform_ = nullptr;
  mutable uint64_t cachedRevision_ = 0;
  mutable const Mesh* cachedMesh_ = nullptr;
  mutable Bounds cachedLocal_;
  mutable Bounds cachedBounds_;
};

}  // namespace engine
