#pragma once
// Rules the orca and its family share for staying on the sea: never below the run controller's
// minimum height, and the visible model eased to the height its current ground asks for (water
// or land). Stateless; callers pass their own transforms and figures.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace brine {

class SurfaceRules {
 public:
  // Lifts body to the run controller's minYPos when it sank below it; nothing without a
  // controller.
  static void KeepMinimumHeight(engine::Transform* body);
  // Moves model's local height towards targetY by easing × dt of the way (clamped, so a long
  // frame lands on the target instead of overshooting).
  static void EaseModelHeight(engine::GameObject* model, float targetY, float easing, float dt);
};

}  // namespace brine
