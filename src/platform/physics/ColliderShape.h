#pragma once
// The geometry of one collider in its object's local space, before the object's scale: what the
// physics world turns into a simulation shape. Height samples are borrowed from the
// TerrainCollider, which keeps them alive while the world uses them.
namespace engine {

enum class ColliderShapeKind { kBox, kSphere, kHeightField };

struct ColliderShape {
  ColliderShapeKind kind = ColliderShapeKind::kBox;
  // Local offset of the shape's middle (box, sphere) in metres.
  float centerX = 0.0f;
  float centerY = 0.0f;
  float centerZ = 0.0f;
  // Box: full edge lengths in metres.
  float sizeX = 1.0f;
  float sizeY = 1.0f;
  float sizeZ = 1.0f;
  // Sphere: metres.
  float radius = 0.5f;
  // Height field: heights[z * width + x] in metres, samples cellSize metres apart along x and z,
  // sample (0, 0) at the object's origin.
  const float* heights = nullptr;
  int width = 0;
  int length = 0;
  float cellSize = 1.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
};

}  // namespace engine
