#pragma once
// The playback of one clip inside an Animation: reached by name (animation["Bite"].speed = 2) and
// changed freely by game code. Play, CrossFade and Stop of the owning Animation drive enabled,
// weight and the fades; the Animation advances time in game time once per frame.
#include <string>

#include "platform/animation/AnimationClip.h"

namespace engine {

// Aligned so that the fields an advance reads never straddle two cache lines.
class alignas(64) AnimationState {
 public:
  AnimationState(std::string name, AnimationClipPtr clip);

  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  const AnimationClipPtr& clipPtr() const { return clip_; }
  // Seconds at speed 1 (the clip's length), whatever the speed.
  float length() const { return clip_->length; }
  // time / length; grows past 1 for looping clips, as time does.
  float normalizedTime() const { return time / length(); }
  // Where the pose curves are read, in [0, 1].
  float SamplePhase() const;

  // Seconds into the clip; looping clips keep counting up.
  float time = 0.0f;
  // Multiplies game time; negative plays backwards.
  float speed = 1.0f;
  // Blend weight in [0, 1]; fades move it.
  float weight = 0.0f;
  // A playing state is enabled (also while it fades out). Start and stop states with the
  // Animation's Play, CrossFade and Stop: only those wake the player up to be advanced.
  bool enabled = false;
  // Copied from the clip; may be changed per state.
  WrapMode wrapMode;
  // Play and CrossFade stop or fade only the states of the same layer; higher layers blend first.
  int layer = 0;

 private:
  friend class Animation;

  void Start(double gameTime);
  void FadeTo(float target, float fadeLength, bool stopAtZero);
  void Halt();
  // Moves time and fades on by dt of game time; false when this stopped the state.
  bool Advance(float dt, double gameTime);

  // What Advance reads comes first, next to the public fields, so an advance touches one cache
  // line of a state.
  AnimationClipPtr clip_;
  float fadeTarget_ = 1.0f;
  // Weight change per second of game time; 0 when no fade runs.
  float fadeRate_ = 0.0f;
  bool stopAtZeroWeight_ = false;
  // Game time of the last Play/CrossFade: the frame that started a state does not count the
  // time that passed before it started.
  double startedAt_ = 0.0;
  std::string name_;
};

}  // namespace engine
