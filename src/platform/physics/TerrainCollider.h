#pragma once
// A height field: width × length samples cellSize metres apart along x and z, sample (x, z) at
// local (x · cellSize, heights[z · width + x], z · cellSize), so the object's position is the
// field's corner. The collider owns its samples (the simulation reads them in place). The
// object's rotation applies; its scale does not.
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
 public:
  TerrainCollider() = default;
  TerrainCollider(const TerrainCollider& other) = default;

  // Replaces the field. A field smaller than 2 × 2 samples, a sample count other than
  // width × length, a non-finite sample or a cell size that is not positive is logged and the
  // previous field is kept; the result says whether the new one was taken.
  bool SetHeights(int width, int length, std::vector<float> heights, float cellSize);
  int width() const { return width_; }
  int length() const { return length_; }
  float cellSize() const { return cellSize_; }
  const std::vector<float>& heights() const { return heights_; }

  // Turned by the object's rotation only, as the field itself.
  Bounds bounds() const override;
  ColliderShape shape() const override;
  bool ContainsPoint(Vector3 worldPoint) const override;

 protected:
  Bounds LocalBounds() const override;

 private:
  std::vector<float> heights_;
  int width_ = 0;
  int length_ = 0;
  float cellSize_ = 1.0f;
  float minHeight_ = 0.0f;
  float maxHeight_ = 0.0f;
};

}  // namespace engine
