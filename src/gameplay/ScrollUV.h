#pragma once
// Decoration: sets the main texture offset of its renderer's material to game time × speed, an
// absolute offset, so it never drifts with the frame rate.
#include "platform/core/Component.h"

namespace brine {

class ScrollUV : public engine::Component {
 public:
  // Texture widths per second of game time.
  float scrollSpeed_X = 0.0f;
  float scrollSpeed_Y = 0.0f;

 protected:
  void Update() override;
};

}  // namespace brine
