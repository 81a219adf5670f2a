#pragma once
// The gameplay camera's cull distances for the four model layers (20 small creatures, 21 medium
// creatures, 22 large creatures and trees, 23 background). Dead bodies go back to the pool only
// once no camera sees them, so these distances also decide how soon a kill frees a creature.
namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class CameraCullingSetup {
 public:
  // Metres from the camera to the nearest point of a model's box.
  static constexpr float kCloseDistance = 90.0f;
  static constexpr float kMiddleDistance = 140.0f;
  static constexpr float kFarDistance = 220.0f;
  static constexpr float kBackgroundDistance = 500.0f;

  // camera must carry an engine::Camera.
  static void Attach(engine::GameObject* camera);
};

}  // namespace brine
