/*
 * Start launches a position tween and a rotation tween side by side; each calls back by name into
 * the handler registered in the constructor, which switches on the follow component.
 */
#include "camera/CameraMove.h"

#include "camera/SmoothFollow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Tween.h"

namespace brine {

CameraMove::CameraMove() { RegisterMethod(kMovementComplete, &CameraMove::MovementComplete); }

void CameraMove::Start() {
  isAnimDone = false;
  engine::GameObject* self = gameObject();
  engine::Tween::MoveTo(self, targetPos, kMoveSeconds, engine::EaseType::kLinear, self,
                        kMovementComplete);
  engine::Tween::RotateTo(self, targetAngles, kMoveSeconds, engine::EaseType::kLinear, self,
                          kMovementComplete);
}

void CameraMove::MovementComplete() {
  // Both steps only set a state, so the second callback changes nothing.
  isAnimDone = true;
  if (auto* follow = GetComponent<SmoothFollow>()) follow->SetEnabled(true);
}

}  // namespace brine
