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
  for (int row = 0; row < height_; ++row) {
    // Rows are stored top first; y grows upwards in the canvas.
    const float py = 1.0f - (static_cast<float>(row) + 0.5f) * unitsPerPixel_;
    for (int column = 0; column < width_; ++column) {
      const float px = -halfW + (static_cast<float>(column) + 0.5f) * unitsPerPixel_;
      const float distance = shape.Distance({px, py});
      const float coverage = std::clamp(0.5f - distance / unitsPerPixel_, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const float alpha = color.a * coverage;
      const Color32 under = target_.GetPixel(x_ + column, y_ + row);
      const float underAlpha = static_cast<float>(under.a) / 255.0f;
      const float outAlpha = alpha + underAlpha * (1.0f - alpha);
      auto mix = [&](float top, uint8_t bottom) {
        if (outAlpha <= 0.0f) return 0.0f;
        return (top * alpha + static_cast<float>(bottom) / 255.0f * underAlpha * (1.0f - alpha)) /
               outAlpha;
      };
      target_.SetPixel(x_ + column, y_ + row,
                       {ToByte(mix(color.r, under.r)), ToByte(mix(color.g, under.g)),
                        ToByte(mix(color.b, under.b)), ToByte(outAlpha)});
    }
  }
}

}  // namespace engine
