/*
 * Arrange places every child anew, while LateUpdate compares only the child count, so code that
 * changes the sizes or swaps children at an equal count must call Arrange itself.
 */
#include "scenes/AppButtonGrid.h"

#include <algorithm>

#include "platform/core/CloneMap.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace brine {

void AppButtonGrid::OnEnable() { Arrange(); }

void AppButtonGrid::LateUpdate() {
  if (cells && cells->childCount() != arrangedCount_) Arrange();
}

void AppButtonGrid::RemapReferences(const engine::CloneMap& map) { cells = map.Remap(cells); }

void AppButtonGrid::Arrange() {
  if (!cells) {
    engine::Log::Write("AppButtonGrid: no cells object set on " + name());
    return;
  }
  const int count = cells->childCount();
  // Stored before the empty return, so an emptied grid does not arrange again every frame.
  arrangedCount_ = count;
  if (count == 0) return;
  // The return above keeps count at 1 or more; std::clamp is undefined when its upper bound is
  // below its lower.
  const int columns = std::clamp(maxColumns, 1, count);
  const int rows = (count + columns - 1) / columns;
  const float scale = std::min({1.0f, areaSize.x / (static_cast<float>(columns) * cellSize.x),
                                areaSize.y / (static_cast<float>(rows) * cellSize.y)});
  const float width = cellSize.x * scale;
  const float height = cellSize.y * scale;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int inRow = std::min(columns, count - row * columns);
    // A full row of four runs from -1.5 to 1.5; a last row of one sits at 0.
    const float column = static_cast<float>(i % columns) - static_cast<float>(inRow - 1) * 0.5f;
    const float line = static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row);
    engine::Transform* cell = cells->GetChild(i);
    cell->SetLocalPosition({column * width, line * height, 0.0f});
    cell->SetLocalScale({scale, scale, 1.0f});
  }
}

}  // namespace brine
