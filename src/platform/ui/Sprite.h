#pragma once
// A picture by name: spriteName selects an image of the game's sprite set (drawn procedurally or
// from a texture), tinted by color. fillAmount cuts it horizontally from the left for bars and
// gauges. An image made at run time (a decoded icon) is attached as texture and wins over the
// name. Hide one sprite with SetEnabled(false), its object with SetActive(false).
#include <memory>
#include <string>

#include "platform/ui/Widget.h"

namespace engine {

class Texture2D;

class Sprite : public Widget {
 public:
  std::string spriteName;
  std::shared_ptr<Texture2D> texture;

  float fillAmount() const { return fillAmount_; }
  // Clamped into [0, 1]; NaN reads as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
