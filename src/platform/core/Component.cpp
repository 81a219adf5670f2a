/*
 * Moves a component between its lifecycle states and passes its timed work on to the engine.
 * RefreshLiveState compares the state the component should have with the one it has and calls
 * Awake, OnEnable or OnDisable for the difference. The hook functions keep the component's absent
 * and paused bits in step with the lists the engine visits each frame. Invokes and coroutines go
 * to the current engine's scheduler under the component and a name, and calls by name go through
 * the method registry.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// Below this, a repeating operation would call itself thousands of times per frame.
constexpr float kMinimumRepeatSeconds = 1e-5f;

}  // namespace

Component::Component() = default;

// Members not listed, among them the object, the awake and started flags and the hook slots, take
// their defaults, so the copy goes through its own lifecycle. Absent hooks carry over because the
// copy has the same overrides.
Component::Component(const Component& other)
    : Object(other),
      cloner_(other.cloner_),
      methods_(other.methods_),
      isEnabled_(other.isEnabled_),
      absentHooks_(other.absentHooks_) {}

Component::~Component() = default;

// These four go through the object, so a constructor cannot call them: gameObject_ is still null
// there.
const std::string& Component::name() const { return gameObject_->name(); }
void Component::SetName(const std::string& name) { gameObject_->SetName(name); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

// The base versions mark the hook as not overridden and leave its list, so the engine stops
// visiting it (and its pass need not look at the component again after each call).
void Component::Update() { MarkHookAbsent(FrameHook::kUpdate); }
void Component::FixedUpdate() { MarkHookAbsent(FrameHook::kFixedUpdate); }
void Component::LateUpdate() { MarkHookAbsent(FrameHook::kLateUpdate); }

void Component::MarkHookAbsent(FrameHook hook) {
  absentHooks_ |= HookBit(hook);
  if (Engine* engine = Engine::TryCurrent()) {
    engine->RemoveFromHookList(this, static_cast<int>(hook));
  }
}

// The bit changes even when the component is in no list, which is how a pause outlasts disabling.
// Resuming a component that is not live only clears the bit.
void Component::SetHookPaused(FrameHook hook, bool isPaused) {
  const uint8_t bit = HookBit(hook);
  if (isHookPaused(hook) == isPaused) return;
  Engine* engine = Engine::TryCurrent();
  if (isPaused) {
    pausedHooks_ |= bit;
    if (engine) engine->RemoveFromHookList(this, static_cast<int>(hook));
  } else {
    pausedHooks_ &= static_cast<uint8_t>(~bit);
    // Not yet started, the component joins its lists when it starts.
    if (engine && isLive_ && isStarted_) engine->AddToHookLists(this);
  }
}

void Component::SetHookIdle(FrameHook hook, bool isIdle) {
  if (isHookIdle(hook) == isIdle) return;
  if (Engine* engine = Engine::TryCurrent()) {
    // The engine decides whether the idle bit changes, so isHookIdle can still give the old answer
    // after this call.
    engine->SetHookIdle(this, static_cast<int>(hook), isIdle);
  }
}

bool Component::isHookPaused(FrameHook hook) const { return (pausedHooks_ & HookBit(hook)) != 0; }

void Component::SetEnabled(bool enabled) {
  if (isEnabled_ == enabled) return;
  isEnabled_ = enabled;
  RefreshLiveState();
}

void Component::RefreshLiveState() {
  if (!isAlive() || !gameObject_) return;
  Engine& engine = Engine::Current();
  // While a scene is being built, even Awake waits, so that it does not run before the builder has
  // finished.
  if (engine.isBuildingScene()) {
    engine.DeferAwake(this);
    return;
  }
  // Only the object has to be active here: a disabled component still gets its Awake, but no
  // OnEnable.
  if (gameObject_->activeInHierarchy() && !isAwake_) {
    // Set before the call, so an Awake that calls SetEnabled and comes back in here does not run
    // twice.
    isAwake_ = true;
    Awake();
    // Awake may have destroyed this component.
    if (!isAlive()) return;
  }
  // Worked out after Awake, which may have changed the answer. If it called SetEnabled(false),
  // this is false and OnEnable is never reached.
  bool shouldBeLive = isAwake_ && isEnabled_ && gameObject_->activeInHierarchy();
  if (shouldBeLive && !isLive_) {
    // The flag changes before OnEnable runs, so an OnEnable that disables the component again
    // finds it live and gets the matching OnDisable.
    isLive_ = true;
    engine.OnComponentLive(this);
    OnEnable();
  } else if (!shouldBeLive && isLive_) {
    isLive_ = false;
    engine.OnComponentNotLive(this);
    OnDisable();
  }
}

void Component::StartCoroutine(const std::string& name, Coroutine coroutine) {
  // Only the object's activity counts; a disabled component can still start a sequence.
  if (!gameObject_->activeInHierarchy()) {
    Log::Write("Coroutine '" + name + "' couldn't be started because the game object '" +
               gameObject_->name() + "' is inactive");
    return;
  }
  Engine::Current().scheduler().Start(this, name, std::move(coroutine));
}

void Component::StopCoroutine(const std::string& name) {
  Engine::Current().scheduler().Stop(this, name);
}

void Component::StopAllCoroutines() { Engine::Current().scheduler().StopAll(this); }

bool Component::IsCoroutineRunning(const std::string& name) const {
  return Engine::Current().scheduler().IsRunning(this, name);
}

void Component::Invoke(const std::string& name, float delaySeconds) {
  if (!BRINE_ASSERT(methods_.Has(name), UnknownInvokeText(name))) return;
  double due = Time::timeAsDouble() + std::max(delaySeconds, 0.0f);
  // A rate of -1 means the call does not repeat.
  Engine::Current().scheduler().AddInvoke(this, name, due, -1.0);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
  if (!BRINE_ASSERT(methods_.Has(name), UnknownInvokeText(name))) return;
  double rate = repeatSeconds;
  // Written as a negated comparison so that NaN, which fails every comparison, also ends up being
  // called once.
  if (!(repeatSeconds >= kMinimumRepeatSeconds)) {
    Log::Write("InvokeRepeating " + name + ": repeat time " + std::to_string(repeatSeconds) +
               " is not positive; calling it once");
    rate = -1.0;
  }
  // At time 10, a delay of 2 and a repeat of 0.5 give a first call due at 12 and a rate of 0.5. A
  // negative delay counts as 0.
  double due = Time::timeAsDouble() + std::max(delaySeconds, 0.0f);
  Engine::Current().scheduler().AddInvoke(this, name, due, rate);
}

void Component::RequireMethods(std::initializer_list<const char*> names) const {
  // Where failures are not fatal the loop goes on, so each missing name gets its own log line.
  for (const char* name : names) {
    // Runs in constructors, before the component has an object to name.
    BRINE_ASSERT(methods_.Has(name), std::string("method '") + name +
                                         "' is scheduled by name but was never registered");
  }
}

std::string Component::UnknownInvokeText(const std::string& name) const {
  return "Trying to Invoke method: " + gameObject_->name() + "." + name +
         " couldn't be called (no method registered under that name)";
}

void Component::CancelInvoke() { Engine::Current().scheduler().CancelAllInvokes(this); }

void Component::CancelInvoke(const std::string& name) {
  Engine::Current().scheduler().CancelInvoke(this, name);
}

bool Component::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(this); }

bool Component::IsInvoking(const std::string& name) const {
  return Engine::Current().scheduler().IsInvoking(this, name);
}

void Component::SendMessage(const std::string& name, const std::any& arg,
                            SendMessageOptions options) const {
  gameObject_->SendMessage(name, arg, options);
}

bool Component::CallMethod(const std::string& name, const std::any& arg) {
  switch (methods_.Call(*this, name, arg)) {
    case MethodRegistry::CallResult::kCalled:
      return true;
    case MethodRegistry::CallResult::kUnknownName:
      BRINE_ASSERT(false, "no method '" + name + "' registered on '" + gameObject_->name() + "'");
      return false;
    // Argument types must match exactly, since std::any does not convert: an int sent to a method
    // taking a float ends here. A C string sent to a std::string method is accepted.
    case MethodRegistry::CallResult::kWrongArgument:
      BRINE_ASSERT(false, "method '" + name + "' on '" + gameObject_->name() + "' takes " +
                              methods_.ArgumentTypeName(name) + " but was sent " +
                              (arg.has_value() ? arg.type().name() : "nothing") + "; not called");
      return false;
  }
  return false;
}

}  // namespace engine
