#pragma once
// A picture by name: spriteName selects a cell of the sprite atlas of the UIRoot above (cell()),
// tinted by color (white shows the picture's own colours). fillAmount cuts it horizontally from
// the left for bars and gauges. An image made at run time (a decoded icon) is attached as texture
// and wins over the name. A name the atlas does not know draws as a plain fill of the colour.
// Hide one sprite with SetEnabled(false), its object with SetActive(false).
#include <memory>
#include <string>

#include "platform/ui/Widget.h"

namespace engine {

class Texture2D;
struct SpriteCell;

class Sprite : public Widget {
 public:
  std::string spriteName;
  std::shared_ptr<Texture2D> texture;

  // The atlas cell spriteName resolves to; null without an atlas or for an unknown name.
  const SpriteCell* cell() const;

  float fillAmount() const { return fillAmount_; }
  // Clamped into [0, 1]; NaN reads as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
