/*
 * Looks up the renderer anew each frame, so one that gains a material later starts scrolling at
 * the current time's offset.
 */
#include "gameplay/ScrollUV.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/rendering/Renderer.h"

namespace brine {

void ScrollUV::Update() {
  auto* renderer = GetComponent<engine::Renderer>();
  if (renderer == nullptr || !renderer->material()) return;
  float t = engine::Time::time();
  renderer->material()->mainTextureOffset = engine::Vector2(t * scrollSpeed_X, t * scrollSpeed_Y);
}

}  // namespace brine
