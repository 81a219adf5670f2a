#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up) or in UI units: x and y are
// its lower-left corner. Hit tests include the left and bottom edges and exclude the right and top,
// so two widgets that share an edge never both claim a pointer.
#include "platform/math/Vector2.h"

namespace engine {

struct UIRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
};

}  // namespace engine
