#pragma once
// The creature figure that flees across the menu background: at start its run animation gets
// runAnimSpeed; Run (called by the chasing MenuPlayer) cross-fades to the run animation and sets
// off along its path.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

namespace brine {

class PathMover;

class MenuEnemy : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kRun = "Run";

  static constexpr float kCrossFadeSeconds = 0.3f;

  MenuEnemy();

  std::string runAnimName;
  float runAnimSpeed = 1.0f;
  // Taken from this object (or its children) at start when the scene leaves them unset.
  engine::Ref<engine::Animation> anim;
  engine::Ref<PathMover> pathMover;

  void Run();

 protected:
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
