/*
 * Moves one clip's playback and weight fade forward in game time. Start and FadeTo only set things
 * up, and Advance applies them on each call, the fade first and then the clip time. Halt resets
 * the state once a fade-out reaches zero or a play-once clip passes its end.
 */
#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationState::AnimationState(std::string name, AnimationClipPtr clip)
    : wrapMode(clip->wrapMode), clip_(std::move(clip)), name_(std::move(name)) {}

float AnimationState::SamplePhase() const {
  float t = normalizedTime();
  // Subtracting the floor also works for backward play: 2.25 gives 0.25 and -0.25 gives 0.75.
  if (wrapMode == WrapMode::kLoop) return t - std::floor(t);
  return std::clamp(t, 0.0f, 1.0f);
}

void AnimationState::Start(double gameTime) {
  // A state that is still enabled, even one fading out, keeps its time; only a stopped one
  // rewinds.
  if (!enabled) time = speed < 0.0f ? length() : 0.0f;
  enabled = true;
  startedAt_ = gameTime;
}

void AnimationState::FadeTo(float target, float fadeLength, bool stopAtZero) {
  fadeTarget_ = target;
  stopAtZeroWeight_ = stopAtZero;
  if (fadeLength <= 0.0f) {
    weight = target;
    fadeRate_ = 0.0f;
    return;
  }
  // The rate is set from a full fade, as the engines we follow do, so a half-faded state takes
  // half the time to finish.
  fadeRate_ = 1.0f / fadeLength;
}

void AnimationState::Halt() {
  enabled = false;
  time = 0.0f;
  weight = 0.0f;
  fadeRate_ = 0.0f;
  stopAtZeroWeight_ = false;
}

bool AnimationState::Advance(float dt, double gameTime) {
  if (!enabled) return false;
  dt = std::min(dt, static_cast<float>(std::max(0.0, gameTime - startedAt_)));
  if (fadeRate_ > 0.0f) {
    float step = fadeRate_ * dt;
    weight = weight < fadeTarget_ ? std::min(fadeTarget_, weight + step)
                                  : std::max(fadeTarget_, weight - step);
    if (weight == fadeTarget_) fadeRate_ = 0.0f;
  }
  // Tested after the fade step, so a zero-length fade to 0 also stops here, on the next Advance.
  if (stopAtZeroWeight_ && weight <= 0.0f && fadeRate_ == 0.0f) {
    Halt();
    return false;
  }
  time += dt * speed;
  bool pastEnd = speed >= 0.0f ? time >= length() : time <= 0.0f;
  if (wrapMode == WrapMode::kOnce && pastEnd) {
    Halt();
    return false;
  }
  if (wrapMode == WrapMode::kClampForever) time = std::clamp(time, 0.0f, length());
  return true;
}

}  // namespace engine
