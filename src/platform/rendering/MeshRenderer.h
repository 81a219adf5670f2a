#pragma once
// Draws a mesh with its materials (one per mesh, the first one used). Its bounds are the mesh's
// local bounds carried through the object's transform (position, rotation and the scale of
// every ancestor); without a mesh they are an empty box at the object's position.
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

  Bounds bounds() const override;
  const std::shared_ptr<Mesh>& drawnMesh() const override { return mesh; }
};

}  // namespace engine
