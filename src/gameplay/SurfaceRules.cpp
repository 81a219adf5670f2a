/*
 * Two stateless height corrections: one clamps a body's world height from below, the other eases a
 * model's local height; a null argument makes either do nothing.
 */
#include "gameplay/SurfaceRules.h"

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace brine {

void SurfaceRules::KeepMinimumHeight(engine::Transform* body) {
  const GameController* controller = GameController::SharedController();
  if (!controller || !body) return;
  engine::Vector3 position = body->position();
  if (position.y < controller->minYPos) {
    position.y = controller->minYPos;
    body->SetPosition(position);
  }
}

void SurfaceRules::EaseModelHeight(engine::GameObject* model, float targetY, float easing,
                                   float dt) {
  if (!model) return;
  engine::Transform* modelTransform = model->transform();
  const engine::Vector3 current = modelTransform->localPosition();
  // Only y differs between current and goal, so x and z stay put. With easing 5 and dt 0.02 the
  // model covers a tenth of the remaining height.
  const engine::Vector3 goal(current.x, targetY, current.z);
  modelTransform->SetLocalPosition(engine::Vector3::Lerp(current, goal, easing * dt));
}

}  // namespace brine
