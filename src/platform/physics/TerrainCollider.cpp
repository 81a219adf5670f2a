/*
 * Keeps a checked grid of height samples and hands it to the physics as a height field. SetHeights
 * validates all its input before writing the first member, so a refused field leaves the old one
 * whole, and then caches the lowest and highest sample. shape() and LocalBounds() read those
 * caches, and bounds() places the local box in the world.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

bool TerrainCollider::SetHeights(int width, int length, std::vector<float> heights,
                                 float cellSize) {
  const std::string where = "TerrainCollider on \"" + name() + "\": ";
  if (width < 2 || length < 2) {
    Log::Write(where + "a height field needs at least 2 x 2 samples; kept the previous field");
    return false;
  }
  // The test above has ruled out negative sizes, which would turn huge as size_t.
  if (heights.size() != static_cast<size_t>(width) * static_cast<size_t>(length)) {
    Log::Write(where + "expected " + std::to_string(width * length) + " samples, got " +
               std::to_string(heights.size()) + "; kept the previous field");
    return false;
  }
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
    Log::Write(where + "the cell size must be a positive number; kept the previous field");
    return false;
  }
  if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
    Log::Write(where + "a height sample is not a finite number; kept the previous field");
    return false;
  }
  // Must come before the move below, since both iterators point into heights. At least 4 samples
  // got this far, so both can be dereferenced.
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  minHeight_ = *low;
  maxHeight_ = *high;
  heights_ = std::move(heights);
  width_ = width;
  length_ = length;
  cellSize_ = cellSize;
  ShapeChanged();
  return true;
}

ColliderShape TerrainCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShapeKind::kHeightField;
  // Borrowed from heights_: a later SetHeights replaces the storage, so a shape taken earlier must
  // not be used after it.
  result.heights = heights_.empty() ? nullptr : heights_.data();
  result.width = width_;
  result.length = length_;
  result.cellSize = cellSize_;
  result.minHeight = minHeight_;
  result.maxHeight = maxHeight_;
  return result;
}

Bounds TerrainCollider::bounds() const {
  const Bounds local = LocalBounds();
  const Vector3 origin = transform()->position();
  const Quaternion rotation = transform()->rotation();
  Bounds world(origin + rotation * local.center, Vector3::zero);
  // The bits of corner pick the sign of each axis: 5 is binary 101 and gives (1, -1, 1).
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                       corner & 4 ? 1.0f : -1.0f};
    world.Encapsulate(origin + rotation * (local.center + Vector3::Scale(local.extents, sign)));
  }
  return world;
}

bool TerrainCollider::ContainsPoint(Vector3 /*worldPoint*/) const { return false; }

Bounds TerrainCollider::LocalBounds() const {
  Bounds local;
  // A row of n samples spans n - 1 cells: 5 samples 2 m apart reach 8 m. The max keeps an unset
  // field, with width_ 0, from getting a negative size.
  local.SetMinMax(Vector3{0.0f, minHeight_, 0.0f},
                  Vector3{std::max(width_ - 1, 0) * cellSize_, maxHeight_,
                          std::max(length_ - 1, 0) * cellSize_});
  return local;
}

}  // namespace engine
