#pragma once
// The orca figure that chases a creature across the menu background. At start its run animation
// gets runSpeed; chaseStartDelay seconds later it plays the run animation and sets off along its
// path, and callEnemyDelay seconds after that it sends the creature running (MenuEnemy::Run).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

namespace brine {

class MenuEnemy;
class PathMover;

class MenuPlayer : public engine::Component {
 public:
  engine::Ref<MenuEnemy> enemy;
  std::string runAnimName;
  // Seconds of game time.
  float chaseStartDelay = 0.5f;
  float callEnemyDelay = 3.0f;
  // Playing speed of the run animation.
  float runSpeed = 1.0f;
  // Taken from this object (or its children) at start when the scene leaves them unset.
  engine::Ref<engine::Animation> anim;
  engine::Ref<PathMover> pathMover;

 protected:
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Coroutine Chase();
  engine::Coroutine CallEnemy();
};

}  // namespace brine
