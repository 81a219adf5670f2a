#pragma once
// An object of a scene: name, tag, layer, activity, a Transform and components.
// Contract:
// - Created with GameObject::Create(name) into the active scene, which owns it; destroyed with
//   Object::Destroy (end of frame) or when its scene unloads.
// - activeSelf is the object's own flag; activeInHierarchy also needs every ancestor active.
//   Turning an object inactive in the hierarchy calls OnDisable on its enabled components and
//   stops their timed sequences; turning it active calls Awake (first time) and OnEnable.
// - Find, FindWithTag and FindGameObjectsWithTag see only objects active in the hierarchy, in
//   creation order (active scene first, then the objects kept across loads). Find takes a name
//   or a path "root/child/grandchild".
// - SendMessage calls the method registered under name on every component of the object,
//   enabled or not; an inactive object receives nothing. With no receiver it logs unless
//   kDontRequireReceiver is given; when no component of the object registered the name at all,
//   a required receiver is a programming error and fails an assertion.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/MethodRegistry.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class Component;
class Scene;
class Transform;
struct Collision;

namespace detail {
// Recorded by AddComponent<T> so Instantiate can copy a component without knowing its type.
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
  return std::make_unique<T>(static_cast<const T&>(original));
}
}  // namespace detail

class GameObject final : public Object {
 public:
  static GameObject* Create(const std::string& name = "GameObject");
  ~GameObject() override;

  // The tag of a new object; scenes do not list it by tag.
  static constexpr const char* kUntaggedTag = "Untagged";
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  // 0..31; other values are logged and ignored.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Also moves the change stamp: what is drawn for an object may go by its name (radar dots).
  void SetName(const std::string& name) override;

  void SetActive(bool active);
  bool activeSelf() const { return isActiveSelf_; }
  bool activeInHierarchy() const { return isActiveInHierarchy_; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool isDontDestroyOnLoad() const;

  // Constructs T with args and attaches it. On an active object Awake and OnEnable run at once,
  // except inside a scene builder, where they run after the builder returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // Every component, the Transform first, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  void SendMessage(const std::string& name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::kRequireReceiver);
  // Some live component registered name, whether the object is active or not.
  bool HasMethod(const std::string& name) const;
  // This object and its active descendants.
  void BroadcastMessage(const std::string& name, const std::any& arg = {},
                        SendMessageOptions options = SendMessageOptions::kRequireReceiver);

  // Event delivery for the physics and visibility systems: every component of the object,
  // enabled or not, in order; components added by a handler wait for the next event.
  void DispatchCollisionEnter(const Collision& collision);
  void DispatchCollisionExit(const Collision& collision);
  void DispatchTriggerEnter(Collider* other);
  void DispatchTriggerExit(Collider* other);
  void DispatchBecameVisible();
  void DispatchBecameInvisible();

  // True once Destroy took effect or is pending for the end of this frame.
  bool isMarkedForDestroy() const { return isMarkedForDestroy_; }

 private:
  friend class Engine;
  friend class Object;
  friend class Scene;
  friend class Transform;

  explicit GameObject(const std::string& name);

  // Without runLifecycle the caller runs Awake/OnEnable later (Instantiate).
  Component* AttachComponent(std::unique_ptr<Component> component,
                             std::unique_ptr<Component> (*cloner)(const Component&),
                             bool runLifecycle = true);
  // Components of this object (and descendants) for the typed look-ups.
  void CollectInChildren(bool includeInactive, std::vector<Component*>& out) const;
  void CollectInParents(bool includeInactive, std::vector<Component*>& out) const;
  // Recomputes activeInHierarchy for this subtree and runs the resulting callbacks.
  void RefreshActiveInHierarchy();
  void CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed);
  // Sets activeInHierarchy through the subtree without callbacks (objects still being made).
  void RefreshActiveFlags();
  bool SendToComponents(const std::string& name, const std::any& arg);
  template <class Event>
  void DispatchToComponents(Event&& event);

  std::string tag_ = kUntaggedTag;
  int layer_ = 0;
  bool isActiveSelf_ = true;
  bool isActiveInHierarchy_ = true;
  bool isMarkedForDestroy_ = false;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  // Its place in its scene's order of objects (see Scene).
  uint64_t scenePlace_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* component = owned.get();
  std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) cloner = &detail::CloneComponent<T>;
  AttachComponent(std::move(owned), cloner);
  return component;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (T* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (T* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<Component*> all;
  CollectInChildren(includeInactive, all);
  for (Component* component : all) {
    if (T* typed = dynamic_cast<T*>(component)) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> all;
  CollectInChildren(includeInactive, all);
  std::vector<T*> found;
  for (Component* component : all) {
    if (T* typed = dynamic_cast<T*>(component)) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  std::vector<Component*> all;
  CollectInParents(includeInactive, all);
  for (Component* component : all) {
    if (T* typed = dynamic_cast<T*>(component)) return typed;
  }
  return nullptr;
}

}  // namespace engine

// Users of GameObject get the complete component and transform types.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
