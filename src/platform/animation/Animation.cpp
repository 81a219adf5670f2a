/*
 * Keeps one state per clip and blends the playing ones into a pose. Play and CrossFade start a
 * state, stop or fade the rest of its layer, then call WakeUp, which registers an enabled player
 * with the AnimationSystem. Advance moves the started states on until none plays. These steps only
 * mark the pose dirty; pose() rebuilds it when read. States are never removed or reordered,
 * because startedStates_ and stateAddresses_ go by their index.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <bit>
#include <map>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// Rebuilds the states one by one instead of copying the members: stateAddresses_ must point into
// this object's own deque, and the started bits and the registration flag must begin clear.
Animation::Animation(const Animation &other)
    : Component(other),
      defaultClipName(other.defaultClipName),
      playAutomatically(other.playAutomatically) {
  for (const AnimationState &s : other.states_) {
    AnimationState &copy = states_.emplace_back(s.name(), s.clipPtr());
    copy.speed = s.speed;
    copy.wrapMode = s.wrapMode;
    copy.layer = s.layer;
    NoteStateAdded();
  }
}

// Adding at the back of a deque moves no element, so a kept address stays right.
void Animation::NoteStateAdded() {
  const size_t index = states_.size() - 1;
  if (index < kAddressedStates) stateAddresses_[index] = &states_.back();
  // The 33rd state, at index 32, is the first without a bit and turns on the extra loop in
  // Advance.
  hasUntrackedStates_ = states_.size() > static_cast<size_t>(kTrackedStates);
}

AnimationState &Animation::StateToAdvance(size_t index) {
  return index < kAddressedStates ? *stateAddresses_[index] : states_[index];
}

void Animation::AddClip(AnimationClipPtr clip) {
  if (!clip) {
    Log::Write("Animation.AddClip: null clip ignored on '" + gameObject()->name() + "'");
    return;
  }
  // Copied out first, because the next call moves the clip pointer away.
  std::string name = clip->name;
  AddClip(std::move(clip), name);
}

void Animation::AddClip(AnimationClipPtr clip, const std::string &newName) {
  if (!clip) {
    Log::Write("Animation.AddClip: null clip '" + newName + "' ignored");
    return;
  }
  // Assigning over the element keeps its index and address, so kept references stay valid. Its
  // speed, layer and playback are replaced along with the clip, which is why a playing state makes
  // the pose dirty.
  if (AnimationState *existing = Find(newName)) {
    bool wasPlaying = existing->enabled;
    *existing = AnimationState(newName, std::move(clip));
    if (wasPlaying) isPoseDirty_ = true;
    return;
  }
  states_.emplace_back(newName, std::move(clip));
  NoteStateAdded();
}

const AnimationClip *Animation::clip(const std::string &name) const {
  const AnimationState *state = Find(name);
  return state ? &state->clip() : nullptr;
}

AnimationState *Animation::GetState(const std::string &name) { return Find(name); }

AnimationState &Animation::operator[](const std::string &name) {
  if (AnimationState *state = Find(name)) return *state;
  Log::Write("Animation: no clip named '" + name + "'");
  // One scratch state serves every unknown name, so the next failed lookup overwrites what an
  // earlier caller still refers to.
  scratch_ = AnimationState(name, scratch_.clipPtr());
  return scratch_;
}

std::vector<std::string> Animation::ClipNames() const {
  std::vector<std::string> names;
  for (const AnimationState &s : states_) names.push_back(s.name());
  return names;
}

bool Animation::Play() {
  if (!defaultClipName.empty()) return Play(defaultClipName);
  if (states_.empty()) return false;
  return Play(states_.front().name());
}

bool Animation::Play(const std::string &name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Write("Animation.Play: no clip named '" + name + "'");
    return false;
  }
  AnimationState &state = StartState(index);
  state.FadeTo(1.0f, 0.0f, false);
  StopOthersInLayer(state, 0.0f);
  WakeUp();
  return true;
}

void Animation::CrossFade(const std::string &name, float fadeLength) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Write("Animation.CrossFade: no clip named '" + name + "'");
    return;
  }
  AnimationState &state = StartState(index);
  state.FadeTo(1.0f, fadeLength, false);
  StopOthersInLayer(state, fadeLength);
  WakeUp();
}

AnimationState &Animation::StartState(int index) {
  AnimationState &state = states_[static_cast<size_t>(index)];
  state.Start(Time::timeAsDouble());
  // Without its bit a tracked state would never be advanced. Later states are left out, as
  // shifting a 32-bit value by 32 or more is undefined.
  if (index < kTrackedStates) startedStates_ |= uint32_t{1} << index;
  return state;
}

void Animation::StopOthersInLayer(const AnimationState &keep, float fadeLength) {
  for (AnimationState &s : states_) {
    // The state to keep is recognised by address, so it must be the element in states_ and not a
    // copy.
    if (&s == &keep || s.layer != keep.layer || !s.enabled) continue;
    if (fadeLength <= 0.0f) {
      s.Halt();
    } else {
      s.FadeTo(0.0f, fadeLength, true);
      // The fade-out counts from now, like the fade-in it pairs with.
      s.startedAt_ = Time::timeAsDouble();
    }
  }
  isPoseDirty_ = true;
}

void Animation::Stop() {
  for (AnimationState &s : states_) s.Halt();
  isPoseDirty_ = true;
}

void Animation::Stop(const std::string &name) {
  if (AnimationState *state = Find(name)) state->Halt();
  isPoseDirty_ = true;
}

bool Animation::IsPlaying(const std::string &name) const {
  const AnimationState *state = Find(name);
  return state && state->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState &s) { return s.enabled; });
}

bool Animation::Advance(float dt, double gameTime) {
  bool anyPlaying = false;
  // Walks a copy of the bits, lowest first, so clearing startedStates_ inside the loop is
  // harmless. With bits 0 and 2 set (5), it visits index 0, bits & (bits - 1) leaves 4, then it
  // visits index 2 and ends. Bits left behind by Stop are cleared here too.
  for (uint32_t bits = startedStates_; bits != 0; bits &= bits - 1) {
    const int index = std::countr_zero(bits);
    AnimationState &s = StateToAdvance(static_cast<size_t>(index));
    if (s.enabled && s.Advance(dt, gameTime)) {
      anyPlaying = true;
    } else {
      startedStates_ &= ~(uint32_t{1} << index);
    }
  }
  if (hasUntrackedStates_) {
    for (size_t i = kTrackedStates; i < states_.size(); ++i) {
      AnimationState &s = states_[i];
      // The |= calls Advance on each enabled state; a short-circuiting || would freeze the rest
      // after the first that plays.
      if (s.enabled) anyPlaying |= s.Advance(dt, gameTime);
    }
  }
  isPoseDirty_ = true;
  // Lets the next WakeUp register the player again.
  if (!anyPlaying) isAdvancing_ = false;
  return anyPlaying;
}

const AnimationPose &Animation::pose() const {
  if (isPoseDirty_) RebuildPose();
  return pose_;
}

// Higher layers take weight first; within a layer, weights summing past what is
// left are scaled down to fit, so a cross-fade never over- or under-drives the
// channels.
void Animation::RebuildPose() const {
  pose_ = AnimationPose{};
  std::map<int, std::vector<const AnimationState *>, std::greater<>> layers;
  for (const AnimationState &s : states_) {
    if (s.enabled && s.weight > 0.0f) layers[s.layer].push_back(&s);
  }
  float remaining = 1.0f;
  for (const auto &[layer, members] : layers) {
    if (remaining <= 0.0f) break;
    float sum = 0.0f;
    for (const AnimationState *s : members) sum += s->weight;
    // Suppose a higher layer took 0.25, leaving 0.75. Weights of 0.5 and 1.0 sum to 1.5, so the
    // scale is 0.5 and they count as 0.25 and 0.5. A smaller sum is not scaled up; the rest passes
    // to lower layers.
    float scale = sum > remaining ? remaining / sum : 1.0f;
    for (const AnimationState *s : members) {
      float w = s->weight * scale;
      float phase = s->SamplePhase();
      PoseValues values = s->clip().Sample(phase);
      for (size_t c = 0; c < kPoseChannelCount; ++c)
        pose_.channels.values[c] += w * values.values[c];
      pose_.clips.push_back({s->name(), s->time, phase, w});
    }
    remaining -= std::min(sum, remaining);
  }
  isPoseDirty_ = false;
}

void Animation::WakeUp() {
  isPoseDirty_ = true;
  // A disabled player is not registered, but its started states stay enabled, so OnEnable finds
  // them playing and wakes it then.
  if (isAdvancing_ || !isActiveAndEnabled()) return;
  isAdvancing_ = true;
  Engine::Current().GetSystem<AnimationSystem>().Add(this);
}

void Animation::OnEnable() {
  if (playAutomatically && !isPlaying()) Play();
  if (isPlaying()) WakeUp();
}

void Animation::OnDisable() {
  // Makes a second call harmless, as when OnDestroy follows a disable.
  if (!isAdvancing_) return;
  isAdvancing_ = false;
  Engine::Current().GetSystem<AnimationSystem>().Remove(this);
}

void Animation::OnDestroy() { OnDisable(); }

int Animation::IndexOf(const std::string &name) const {
  auto it = std::find_if(states_.begin(), states_.end(),
                         [&](const AnimationState &s) { return s.name() == name; });
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

AnimationState *Animation::Find(const std::string &name) {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

const AnimationState *Animation::Find(const std::string &name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

}  // namespace engine
