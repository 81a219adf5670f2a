#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Time.h"

namespace engine {

AnimationSystem::~AnimationSystem() {
  // Players outliving the system (engine teardown order) must not call back
  // into it.
  for (Animation *player : players_) player->isAdvancing_ = false;
}

void AnimationSystem::AfterLateUpdate() {
  float dt = Time::deltaTime();
  double now = Time::timeAsDouble();
  // Advance runs no game code, so only the erasures done here change the list.
  size_t kept = 0;
  for (Animation *player : players_) {
    if (player->Advance(dt, now)) players_[kept++] = player;
  }
  players_.resize(kept);
}

void AnimationSystem::Add(Animation *player) { players_.push_back(player); }

void AnimationSystem::Remove(Animation *player) { std::erase(players_, player); }

}  // namespace engine
