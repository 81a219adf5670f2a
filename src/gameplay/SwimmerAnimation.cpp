/*
 * Looks up and cross-fades clips by name for callers that keep the name list themselves; a missing
 * animation or clip gives an empty list, null or 0.
 */
#include "gameplay/SwimmerAnimation.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"

namespace brine {

void SwimmerAnimation::CollectClipNames(const engine::Animation* animation,
                                        std::vector<std::string>* names) {
  // A second collection (a component started again) must not number the clips twice.
  names->clear();
  if (animation) *names = animation->ClipNames();
}

// The pointer leads into the caller's list, so it must not be kept once that list is collected
// again.
const std::string* SwimmerAnimation::ClipAt(const std::vector<std::string>& names, int index) {
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return nullptr;
  return &names[static_cast<size_t>(index)];
}

float SwimmerAnimation::CrossFade(engine::Animation* animation, const std::string& clipName,
                                  Replay replay) {
  if (!animation || clipName.empty() || !animation->clip(clipName)) return 0.0f;
  // kKeepGoing skips the fade while the clip plays, so a caller asking on every step does not keep
  // starting it anew.
  if (replay == Replay::kRestart || !animation->IsPlaying(clipName)) {
    animation->CrossFade(clipName, kFade);
  }
  return ClipLength(animation, clipName);
}

float SwimmerAnimation::ClipLength(const engine::Animation* animation,
                                   const std::string& clipName) {
  const engine::AnimationClip* clip = animation ? animation->clip(clipName) : nullptr;
  return clip ? clip->length : 0.0f;
}

}  // namespace brine
