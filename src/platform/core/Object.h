#pragma once
// The root of everything the engine owns and destroys: game objects and their components.
// Contract:
// - Objects are created by the engine (GameObject::Create, AddComponent, Instantiate) and owned
//   by their scene; game code holds raw pointers or Ref<T> handles, never ownership.
// - Destroy marks an object; it goes at the end of the frame (or after a delay in game time).
//   Until then it stays usable; afterwards every Ref to it reads as null and its memory is freed.
// - Raw pointers to an object are valid until the end of the frame in which it is destroyed.
// Accessors are read with the field's name (name()) and changed with Set... (SetName()).
#include <concepts>
#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Shared by an object and every Ref to it; outlives the object so stale handles read as null.
struct ObjectLifetime {
  bool isAlive = true;
};

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // Unique among the objects of one process, never reused.
  int instanceId() const { return instanceId_; }
  virtual const std::string& name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  // False once the engine destroyed the object (end of frame, scene unload, engine end).
  bool isAlive() const { return isAlive_; }
  std::shared_ptr<const ObjectLifetime> lifetime() const { return lifetime_; }

  // Destroys a game object (with its children and components) or a single component at the end
  // of the current frame, or once delaySeconds of game time have passed. A delayed destroy
  // survives deactivation. Null is ignored; a Transform cannot be destroyed on its own.
  static void Destroy(Object* object, float delaySeconds = 0.0f);

  // Deep copy of the object, its children and their components into the active scene. The copy
  // of the root is named "<name>(Clone)", has no parent and the original's world pose. Components
  // pointing into the copied hierarchy are remapped to the copies (Component::RemapReferences);
  // then the copies get Awake/OnEnable. Null or destroyed originals log and give null.
  static GameObject* Instantiate(const GameObject* original);
  static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation);
  // The copy becomes a child of parent with the original's local pose.
  static GameObject* Instantiate(const GameObject* original, Transform* parent);
  // Copies the component's game object and returns the copy's matching component.
  template <class T>
  requires std::derived_from<T, Component>
  static T* Instantiate(const T* original) {
    return static_cast<T*>(InstantiateComponent(original));
  }

  // Keeps the object's root (and so the whole hierarchy) alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

 protected:
  Object();
  explicit Object(std::string name);
  // A copy is a new object with the same name.
  Object(const Object& other);

 private:
  friend class Engine;

  static Component* InstantiateComponent(const Component* original);
  void MarkDead() {
    isAlive_ = false;
    lifetime_->isAlive = false;
  }

  std::string name_;
  int instanceId_;
  // The lifetime's flag, kept here too: asking a live object reads its own memory, not the
  // block its handles share.
  bool isAlive_ = true;
  std::shared_ptr<ObjectLifetime> lifetime_;
};

}  // namespace engine
