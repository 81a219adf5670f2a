/*
 * Resolves the name in the root's atlas on each call, so a changed name or atlas needs no refresh,
 * and clamps the fill.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>

#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIRoot.h"

namespace engine {

const SpriteCell* Sprite::cell() const {
  const UIRoot* uiRoot = root();
  if (!uiRoot || !uiRoot->spriteAtlas) return nullptr;
  return uiRoot->spriteAtlas->Find(spriteName);
}

void Sprite::SetFillAmount(float amount) {
  fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine
