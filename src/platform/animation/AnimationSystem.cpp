#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

constexpr size_t kPrefetchDistance = 4;

}  // namespace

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
  const size_t count = players_.size();
  for (size_t i = 0; i < count; ++i) {
    // A crowd's players lie all over the heap: the line an advance reads is asked for a few
    // players ahead, so that it arrives while the current ones run.
    if (i + kPrefetchDistance < count) {
      __builtin_prefetch(&players_[i + kPrefetchDistance]->startedStates_);
    }
    Animation *player = players_[i];
    if (player->Advance(dt, now)) players_[kept++] = player;
  }
  players_.resize(kept);
}

void AnimationSystem::Add(Animation *player) { players_.push_back(player); }

void AnimationSystem::Remove(Animation *player) { std::erase(players_, player); }

}  // namespace engine
