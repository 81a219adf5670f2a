/*
 * Turns normalised time into channel values by calling one stored function per channel. Wave and
 * Keys build such functions, which own copies of their parameters and so outlive the call that
 * made them.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name(std::move(name)), length(length), wrapMode(wrapMode) {
  // Written as a negated comparison so that NaN fails it too; infinity needs the second test. The
  // this-> picks the members, since the parameters share their names and name has been moved from.
  if (!(this->length > 0.0f) || !std::isfinite(this->length)) {
    Log::Write("AnimationClip '" + this->name + "': length " + std::to_string(length) +
               " is not a positive number of seconds; using 1/30 s");
    this->length = 1.0f / 30.0f;
  }
}

AnimationClip& AnimationClip::SetCurve(PoseChannel channel, Curve curve) {
  curves_[static_cast<size_t>(channel)] = std::move(curve);
  return *this;
}

bool AnimationClip::HasCurve(PoseChannel channel) const {
  return static_cast<bool>(curves_[static_cast<size_t>(channel)]);
}

PoseValues AnimationClip::Sample(float normalizedTime) const {
  PoseValues pose;
  for (size_t i = 0; i < kPoseChannelCount; ++i) {
    // Calling an empty std::function would throw.
    if (curves_[i]) pose.values[i] = curves_[i](normalizedTime);
  }
  return pose;
}

AnimationClip::Curve AnimationClip::Wave(float offset, float amplitude, float cycles, float phase) {
  return [=](float t) {
    return offset + amplitude * std::sin(2.0f * std::numbers::pi_v<float> * (cycles * t + phase));
  };
}

AnimationClip::Curve AnimationClip::Keys(std::vector<std::pair<float, float>> keys) {
  std::sort(keys.begin(), keys.end());
  return [keys = std::move(keys)](float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Finds the first key later than t. The returns above put t strictly between the end keys, so
    // next has a predecessor. With keys (0, 0) and (0.5, 10), t = 0.25 gives 0 + 10 * 0.25 / 0.5 =
    // 5.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t,
                         [](float v, const std::pair<float, float>& k) { return v < k.first; });
    auto prev = next - 1;
    float span = next->first - prev->first;
    if (span <= 0.0f) return next->second;
    return prev->second + (next->second - prev->second) * (t - prev->first) / span;
  };
}

}  // namespace engine
