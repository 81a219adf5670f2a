/*
 * Keeps a figure's animations going by a timer: Play cross-fades and schedules SwitchAnimation,
 * which advances index and calls Play again. The loop lives only as long as Play reaches its
 * Invoke, so each early return there ends it.
 */
#include "menus/MainModel.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Log.h"

namespace brine {

MainModel::MainModel() {
  // Play schedules the method by this name, so it has to be registered before Start runs.
  RegisterMethod(kSwitchAnimation, &MainModel::SwitchAnimation);
}

void MainModel::Start() {
  if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
  index = 0;
  Play();
}

void MainModel::SwitchAnimation() {
  ++index;
  if (index >= static_cast<int>(animNames.size())) index = 0;
  Play();
}

void MainModel::Play() {
  if (!anim || animNames.empty()) {
    engine::Log::Write("MainModel '" + name() + "': no animation player or no animation names");
    return;
  }
  const std::string& animName = animNames[static_cast<size_t>(index)];
  const float wait = WaitFor(animName);
  if (wait < 0.0f) return;
  anim->CrossFade(animName, kCrossFadeSeconds);
  Invoke(kSwitchAnimation, wait);
}

float MainModel::WaitFor(const std::string& animName) const {
  const size_t at = static_cast<size_t>(index);
  // animLengths may be shorter than animNames; a name without an entry gets its clip's length.
  if (at < animLengths.size() && animLengths[at] != kClipLength) return animLengths[at];
  const engine::AnimationClip* clip = anim->clip(animName);
  if (!clip) {
    engine::Log::Write("MainModel '" + name() + "': unknown animation '" + animName +
                       "'; the loop stops");
    return -1.0f;
  }
  return clip->length;
}

void MainModel::RemapReferences(const engine::CloneMap& map) { anim = map.Remap(anim); }

}  // namespace brine
