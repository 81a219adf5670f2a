#pragma once
// Advances the Animation players that have a playing state, once per frame after LateUpdate, by
// the frame's game time. Players add themselves when they start a state and drop out when
// nothing of theirs plays, is disabled or destroyed, so idle players cost nothing.
#include <vector>

#include "platform/core/EngineSystem.h"

namespace engine {

class Animation;

class AnimationSystem : public EngineSystem {
 public:
  ~AnimationSystem() override;

  void AfterLateUpdate() override;
  int advancingCount() const { return static_cast<int>(players_.size()); }

 private:
  friend class Animation;

  void Add(Animation* player);
  void Remove(Animation* player);

  std::vector<Animation*> players_;
};

}  // namespace engine
