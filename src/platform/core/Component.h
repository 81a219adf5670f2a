#pragma once
// A behaviour attached to a GameObject and driven by the engine's loop.
// Contract:
// - Create components with GameObject::AddComponent<T>(args...); the object owns them.
// - Lifecycle (engine convention): Awake once, when the object is first active (at AddComponent,
//   or, inside a scene builder, after the builder returns); OnEnable each time the component
//   becomes active and enabled, OnDisable when it stops being so; Start once, before the first
//   Update, only while enabled; OnDestroy when destroyed, if Awake ran.
// - Per-frame hooks are opt-in: only components overriding Update / FixedUpdate / LateUpdate are
//   visited each frame (the base versions remove the component from that list on their first
//   call, so an override must not call Component::Update and friends). A component whose hook
//   has nothing to do for a while pauses it (SetHookPaused), leaving the engine's list until the
//   event that gives it work again resumes it; a pause outlasts disabling and enabling, and a
//   copy made by Instantiate starts with every hook running. A hook that would do nothing until
//   its own fields change can instead go idle (SetHookIdle): it keeps its place in the engine's
//   order, so waking it, even in the middle of its pass, gives exactly the calls it would have
//   had; an idle hook leaving its list (disabled, inactive) wakes as it comes back.
// - A disabled component gets no updates, but its timed sequences and named operations go on and
//   it still receives messages. Deactivating the object stops its timed sequences (not its named
//   operations); destroying it cancels both.
// - Methods callable by name are registered in the constructor:
//     RegisterMethod(kRemoveHelpLabel, &GameController::RemoveHelpLabel);
//   with each name declared once as a constant of the class, used where it is scheduled or sent.
//   Copies made by Instantiate keep the registry and call their own methods.
// - Fields a scene builder must set are declared in DeclareRequiredFields; the engine checks them
//   when a scene builder returns and reports each one left unset (see RequiredFieldAudit).
// - Copying: Instantiate uses T's copy constructor. A component holding pointers to objects of
//   its own hierarchy overrides RemapReferences to point them at the copies.
#include <any>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/Collision.h"
#include "platform/core/Coroutine.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class RequiredFields;

enum class FrameHook : uint8_t { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };
// A hook's bit in a component's sets of absent, paused and idle hooks.
constexpr uint8_t HookBit(FrameHook hook) {
  return static_cast<uint8_t>(1u << static_cast<int>(hook));
}

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  // Kept beside gameObject(): asking a component for its transform reads the component only.
  Transform* transform() const { return transform_; }
  // The game object's name and tag.
  const std::string& name() const override;
  void SetName(const std::string& name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return isEnabled_; }
  // Calls OnEnable / OnDisable when that changes whether the component is active and enabled.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return isLive_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Runs the sequence up to its first suspension now. On an inactive object it logs and the
  // sequence is dropped without running.
  void StartCoroutine(const std::string& name, Coroutine coroutine);
  // Stops every running sequence of this component started under name.
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();
  bool IsCoroutineRunning(const std::string& name) const;

  // Calls the method registered under name after delaySeconds of game time. An unknown name is a
  // programming error: it fails an assertion and schedules nothing.
  void Invoke(const std::string& name, float delaySeconds);
  // Then again every repeatSeconds (> 0; otherwise logged and called once).
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

  // Sends to every component of this object (GameObject::SendMessage).
  void SendMessage(const std::string& name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::kRequireReceiver) const;
  bool HasMethod(const std::string& name) const { return methods_.Has(name); }
  // Calls this component's method now. Unknown names and argument mismatches fail an assertion
  // and return false.
  bool CallMethod(const std::string& name, const std::any& arg = {});
  const MethodRegistry& methods() const { return methods_; }
  // Paused by the component itself (SetHookPaused).
  bool isHookPaused(FrameHook hook) const;
  bool isHookIdle(FrameHook hook) const { return (idleHooks_ & HookBit(hook)) != 0; }

 protected:
  Component();
  // Copies settings and the method registry, not the object, state or schedules.
  Component(const Component& other);

  template <class C>
  void RegisterMethod(const std::string& name, void (C::*method)());
  template <class C, class A>
  void RegisterMethod(const std::string& name, void (C::*method)(A));
  // Paused, the hook is not called until it is resumed; a hook resumed during its own pass
  // is next called in the following one.
  void SetHookPaused(FrameHook hook, bool isPaused);
  // Idle, the hook is skipped where it stands in its pass until it is woken; a component not in
  // the hook's list (not started, not live) is left as it is.
  void SetHookIdle(FrameHook hook, bool isIdle);

  // After the registrations: the names this component schedules on itself (Invoke,
  // InvokeRepeating) must all be registered; each one that is not fails an assertion.
  void RequireMethods(std::initializer_list<const char*> names) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Delivered to every component of the object, enabled or not.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // Called on a copy made by Instantiate, before its Awake.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // Names the fields this component cannot work without, for the check at scene load.
  virtual void DeclareRequiredFields(RequiredFields& /*fields*/) const {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Object;
  friend class RequiredFieldAudit;

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  void MarkHookAbsent(FrameHook hook);
  // Runs Awake / OnEnable / OnDisable as the object's activity and enabled flag now require.
  void RefreshLiveState();
  std::string UnknownInvokeText(const std::string& name) const;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  Cloner cloner_ = nullptr;
  MethodRegistry methods_;
  bool isEnabled_ = true;
  bool isAwake_ = false;
  // Active and enabled, with OnEnable called.
  bool isLive_ = false;
  bool isStarted_ = false;
  bool isPendingStart_ = false;
  bool isMarkedForDestroy_ = false;
  // Bits of per-frame hooks found not overridden (see Update()).
  uint8_t absentHooks_ = 0;
  // Bits of hooks paused by SetHookPaused.
  uint8_t pausedHooks_ = 0;
  // Bits of hooks idle in their list (SetHookIdle); the engine clears them as they leave it.
  uint8_t idleHooks_ = 0;
  // Position in the engine's Update / FixedUpdate / LateUpdate lists; -1 when absent.
  int hookSlots_[3] = {-1, -1, -1};
};

template <class C>
void Component::RegisterMethod(const std::string& name, void (C::*method)()) {
  methods_.Add(
      name,
      [method](Component& self, const std::any&) {
        (static_cast<C&>(self).*method)();
        return true;
      },
      nullptr);
}

template <class C, class A>
void Component::RegisterMethod(const std::string& name, void (C::*method)(A)) {
  using Arg = std::remove_cvref_t<A>;
  methods_.Add(
      name,
      [method](Component& self, const std::any& arg) {
        if (const Arg* value = std::any_cast<Arg>(&arg)) {
          // The stored value stays untouched: methods taking a mutable or moved argument get a
          // copy.
          Arg copy = *value;
          (static_cast<C&>(self).*method)(std::forward<A>(copy));
          return true;
        }
        if constexpr (std::is_same_v<Arg, std::string>) {
          if (const char* const* text = std::any_cast<const char*>(&arg)) {
            Arg copy = *text ? *text : "";
            (static_cast<C&>(self).*method)(std::forward<A>(copy));
            return true;
          }
        }
        return false;
      },
      &typeid(Arg));
}

}  // namespace engine

// GameObject's declaration completes the component's forwarding templates below.
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
