/*
 * Turns a signed-distance shape into pixels: the distance at each pixel centre becomes an edge
 * coverage, which is composited onto the texture. Fill walks the cell in blocks, discards distant
 * ones after a single sample and hands the remaining pixels to Blend, which reads and rewrites the
 * target. Distances are in canvas units, so unitsPerPixel_ links the shape maths to the pixel
 * grid.
 */
#include "platform/ui/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/image/Texture2D.h"
#include "platform/ui/SdfShape.h"

namespace engine {

namespace {

uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Only a reference to target is kept, so the texture must outlive the canvas. A height of 64 gives
// 2 / 64 = 0.03125 units per pixel; a height of 0 avoids the division, and Fill's loop then has no
// rows.
SpriteCanvas::SpriteCanvas(Texture2D& target, int x, int y, int width, int height)
    : target_(target),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      unitsPerPixel_(height > 0 ? 2.0f / static_cast<float>(height) : 1.0f) {}

float SpriteCanvas::halfWidth() const { return static_cast<float>(width_) * unitsPerPixel_ * 0.5f; }

void SpriteCanvas::Fill(const SdfShape& shape, Color color) {
  const float halfW = halfWidth();
  // Blocks whose centre lies farther outside than their own reach are skipped whole: the distance
  // never overstates how far the shape is (a margin covers the approximate ellipse and waves).
  constexpr int kBlock = 8;
  // 0.7072 is just over half the square root of 2, so 8 * 0.7072 is a block's half diagonal, about
  // 5.66 pixels. Widened by 1.5 and one more pixel, the reach is about 9.5 pixels, which also
  // covers the half pixel of soft edge outside the shape.
  const float blockReach = static_cast<float>(kBlock) * 0.7072f * unitsPerPixel_ * 1.5f +
                           unitsPerPixel_;
  for (int blockRow = 0; blockRow < height_; blockRow += kBlock) {
    for (int blockColumn = 0; blockColumn < width_; blockColumn += kBlock) {
      // Blocks at the right and bottom are cut to the cell: a width of 20 gives columns of 8, 8
      // and 4. The centre is taken from the cut size.
      const int rows = std::min(kBlock, height_ - blockRow);
      const int columns = std::min(kBlock, width_ - blockColumn);
      const Vector2 centre{
          -halfW + (static_cast<float>(blockColumn) + static_cast<float>(columns) * 0.5f) *
                       unitsPerPixel_,
          1.0f - (static_cast<float>(blockRow) + static_cast<float>(rows) * 0.5f) * unitsPerPixel_};
      if (shape.Distance(centre) > blockReach) continue;
      for (int row = blockRow; row < blockRow + rows; ++row) {
        // Rows are stored top first; y grows upwards in the canvas.
        const float py = 1.0f - (static_cast<float>(row) + 0.5f) * unitsPerPixel_;
        for (int column = blockColumn; column < blockColumn + columns; ++column) {
          const float px = -halfW + (static_cast<float>(column) + 0.5f) * unitsPerPixel_;
          Blend(column, row, shape.Distance({px, py}), color);
        }
      }
    }
  }
}

void SpriteCanvas::Blend(int column, int row, float distance, Color color) {
  // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel outside.
  const float coverage = std::clamp(0.5f - distance / unitsPerPixel_, 0.0f, 1.0f);
  if (coverage <= 0.0f) return;
  const float alpha = color.a * coverage;
  const Color32 under = target_.GetPixel(x_ + column, y_ + row);
  const float underAlpha = static_cast<float>(under.a) / 255.0f;
  const float outAlpha = alpha + underAlpha * (1.0f - alpha);
  // Straight alpha stores colour unweighted, so the weighted sum is divided by the resulting
  // alpha. White at alpha 0.5 over black at alpha 0.5 gives 0.5 / 0.75, about 0.67. The zero check
  // covers a fully transparent colour over an empty pixel.
  auto mix = [&](float top, uint8_t bottom) {
    if (outAlpha <= 0.0f) return 0.0f;
    return (top * alpha + static_cast<float>(bottom) / 255.0f * underAlpha * (1.0f - alpha)) /
           outAlpha;
  };
  target_.SetPixel(x_ + column, y_ + row,
                   {ToByte(mix(color.r, under.r)), ToByte(mix(color.g, under.g)),
                    ToByte(mix(color.b, under.b)), ToByte(outAlpha)});
}

}  // namespace engine
