#pragma once
// A named procedural clip: a length in seconds, a wrap mode and one curve per pose channel over
// normalised time (0 at the start, 1 at the end). Clips are shared, immutable once handed to an
// Animation (std::shared_ptr<const AnimationClip>), and made in code by the scenes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/PoseValues.h"

namespace engine {

enum class WrapMode {
  // Plays to the end, then stops and rewinds.
  kOnce,
  kLoop,
  // Plays to the end and holds the last pose, still playing.
  kClampForever
};

class AnimationClip {
 public:
  using Curve = std::function<float(float normalizedTime)>;

  // A length that is not a positive number is logged and replaced by one frame (1/30 s), so
  // playback never divides by zero.
  AnimationClip(std::string name, float length, WrapMode wrapMode);

  AnimationClip& SetCurve(PoseChannel channel, Curve curve);
  bool HasCurve(PoseChannel channel) const;
  // Channels without a curve stay at rest (0).
  PoseValues Sample(float normalizedTime) const;

  // offset + amplitude · sin(2π (cycles · t + phase)); whole cycles make a seamless loop.
  static Curve Wave(float offset, float amplitude, float cycles, float phase = 0.0f);
  // Piecewise linear through (normalised time, value) keys, held flat before the first and after
  // the last; keys may come in any order. No keys gives 0.
  static Curve Keys(std::vector<std::pair<float, float>> keys);

  std::string name;
  // Seconds at speed 1.
  float length;
  WrapMode wrapMode;

 private:
  std::array<Curve, kPoseChannelCount> curves_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
