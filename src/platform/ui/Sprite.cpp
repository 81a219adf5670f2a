#include "platform/ui/Sprite.h"

#include <algorithm>

namespace engine {

void Sprite::SetFillAmount(float amount) {
  fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine
