#pragma once
// The current scene's render settings, read by the drawing back end: the sky material (null
// draws the main camera's background colour) and the ambient light. Each scene starts with no
// sky; its builder or its code sets one (the game's SetSky swaps it between day and night).
// Without a running engine, reads give defaults and writes are ignored.
#include <memory>

#include "platform/math/Color.h"
#include "platform/rendering/Material.h"

namespace engine {

class RenderSettings {
 public:
  static std::shared_ptr<Material> skybox();
  static void SetSkybox(std::shared_ptr<Material> skybox);
  static Color ambientLight();
  static void SetAmbientLight(Color color);
};

}  // namespace engine
