#pragma once
// Paints signed-distance shapes into one cell of a texture. Coordinates: origin at the cell's
// centre, y up, one unit is half the cell's height (so a square cell spans -1..1 both ways).
// Each Fill lays its colour over what is there ("over" with straight alpha), with a one-pixel
// antialiased edge; pixels outside the cell are never written.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

class SdfShape;
class Texture2D;

class SpriteCanvas {
 public:
  // The cell's rectangle in texture pixels, rows counted from the top.
  SpriteCanvas(Texture2D& target, int x, int y, int width, int height);

  void Fill(const SdfShape& shape, Color color);
  // Units of this canvas per pixel.
  float unitsPerPixel() const { return unitsPerPixel_; }
  // Half the cell's width in units (1 for a square cell).
  float halfWidth() const;

 private:
  void Blend(int column, int row, float distance, Color color);

  Texture2D& target_;
  int x_;
  int y_;
  int width_;
  int height_;
  float unitsPerPixel_;
};

}  // namespace engine
