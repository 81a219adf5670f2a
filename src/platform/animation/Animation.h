#pragma once
// The animation player of an object: named procedural clips in the order they were added (the
// game numbers its animations by that order), one AnimationState per clip, and a blended pose
// the renderer reads.
// Play and CrossFade stop (or fade out) the other states of the same layer. Once-clips stop at
// their end, so IsPlaying turns false exactly when the clip has run its length at its speed.
// Time: states advance by the frame's game time × their speed in the AnimationSystem's pass,
// which runs after LateUpdate (before visibility and drawing); a state started during a frame
// counts from that moment, so time scale 0 freezes every state.
// Only players with a playing state are visited each frame; an idle player costs nothing.
// Instantiate copies clips and per-state settings (speed, wrap mode, layer) but not playback: the
// copy starts stopped and plays its default clip when enabled, if playAutomatically is set.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/animation/AnimationPose.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Component.h"

namespace engine {

class Animation : public Component {
 public:
  Animation() = default;
  Animation(const Animation& other);
  Animation& operator=(const Animation&) = delete;

  // Adds a state named after the clip (or newName). A name already present gets the new clip in
  // its place, so the enumeration order stays as first added. A null clip is logged and ignored.
  void AddClip(AnimationClipPtr clip);
  void AddClip(AnimationClipPtr clip, const std::string& newName);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // Null for an unknown name.
  const AnimationClip* clip(const std::string& name) const;
  AnimationState* GetState(const std::string& name);
  // An unknown name logs and returns a detached scratch state, so a typo in a scene's clip name
  // does not crash the game (changes to it go nowhere).
  AnimationState& operator[](const std::string& name);
  // Enumeration order: position i is the i-th clip added.
  AnimationState& StateAt(int index) { return states_.at(static_cast<size_t>(index)); }
  std::vector<std::string> ClipNames() const;

  // Plays the default clip (defaultClipName, else the first clip added); false when none.
  bool Play();
  // Starts the state at once with full weight and stops the rest of its layer. A state already
  // playing is not rewound. False (logged) for an unknown name.
  bool Play(const std::string& name);
  // Fades the state in over fadeLength seconds of game time and the rest of its layer out; they
  // stop when their weight reaches 0. A state already playing is not rewound.
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  // The blend of the playing states as of the last change or advance.
  const AnimationPose& pose() const;

  // Played when the component is enabled; empty means the first clip added.
  std::string defaultClipName;
  bool playAutomatically = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;

  // Moves every playing state on; false when nothing plays any more.
  bool Advance(float dt, double gameTime);
  // Position of the state called name in states_; -1 when there is none.
  int IndexOf(const std::string& name) const;
  AnimationState* Find(const std::string& name);
  const AnimationState* Find(const std::string& name) const;
  // Starts the state at index as Play and CrossFade do.
  AnimationState& StartState(int index);
  void StopOthersInLayer(const AnimationState& keep, float fadeLength);
  void WakeUp();
  void RebuildPose() const;

  // Where an advance finds the state at index; through the deque's map past the first few.
  AnimationState& StateToAdvance(size_t index);
  void NoteStateAdded();

  // What an advance of a crowd's players reads and writes of each, on one cache line of its
  // own: the first states' addresses are kept here, so reaching them needs neither the
  // deque's bookkeeping nor its map, each on lines of their own.
  static constexpr size_t kAddressedStates = 6;
  // Bit i is set for the i-th state once it was started and until an advance finds it stopped,
  // so an advance visits the playing states, not every clip. States past the last bit are
  // visited every advance.
  static constexpr int kTrackedStates = 32;
  alignas(64) uint32_t startedStates_ = 0;
  // Registered with the AnimationSystem's list of players to advance.
  bool isAdvancing_ = false;
  mutable bool isPoseDirty_ = true;
  bool hasUntrackedStates_ = false;
  AnimationState* stateAddresses_[kAddressedStates] = {};
  // A deque keeps references from operator[] valid while clips are added.
  std::deque<AnimationState> states_;
  mutable AnimationPose pose_;
  AnimationState scratch_{"", std::make_shared<AnimationClip>("", 1.0f, WrapMode::kOnce)};
};

}  // namespace engine
