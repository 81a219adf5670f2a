/*
 * Gives engine objects their identity and liveness, and copies whole hierarchies. A copy is made
 * in passes: game objects and transforms first, then the other components, then active flags,
 * remapped references and live state, so a pass can count on the ones before it. The CloneMap
 * filled along the way pairs originals with copies for the remapping. Destruction is only
 * requested here and handed to the current Engine.
 */
#include "platform/core/Object.h"

#include <atomic>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

// Ids count from 1 in each engine, so a second engine of a process numbers its objects, and
// orders what sorts by id, exactly as a fresh process would.
struct InstanceIds : EngineSystem {
  int last = 0;
};

// Incremented before it is returned, so an engine's first object gets 1. Constructing an object
// needs a current engine, since the counter lives there.
int NextInstanceId() { return ++Engine::Current().GetSystem<InstanceIds>().last; }

// Copies a single game object with its tag, layer and local pose; the caller walks the children.
// Both the object and its transform enter the map, because references may point at either.
GameObject* CloneHierarchy(const GameObject& original, CloneMap& map,
                           std::vector<GameObject*>& created) {
  GameObject* copy = GameObject::Create(original.name());
  created.push_back(copy);
  map.Add(&original, copy);
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  Transform* copyTransform = copy->transform();
  const Transform* sourceTransform = original.transform();
  map.Add(sourceTransform, copyTransform);
  copyTransform->SetLocalPosition(sourceTransform->localPosition());
  copyTransform->SetLocalRotation(sourceTransform->localRotation());
  copyTransform->SetLocalScale(sourceTransform->localScale());
  return copy;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(NextInstanceId()),
      lifetime_(std::make_shared<ObjectLifetime>()) {}

// Takes over only the name: the copy gets a fresh id and lifetime, so handles to the original do
// not follow it.
Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() { MarkDead(); }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->isAlive()) return;
  Engine::Current().MarkForDestroy(object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object || !object->isAlive()) return;
  GameObject* gameObject = dynamic_cast<GameObject*>(object);
  if (!gameObject) {
    if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->gameObject();
  }
  if (!gameObject) return;
  GameObject* root = gameObject->transform()->root()->gameObject();
  Engine::Current().dontDestroyScene().AdoptHierarchy(root);
}

GameObject* Object::Instantiate(const GameObject* original) {
  if (!original || !original->isAlive()) {
    Log::Write("Object.Instantiate: the original is null or destroyed; nothing copied");
    return nullptr;
  }
  // Passes the world pose on, as the copy has no parent: a child at local x 1 under an unrotated,
  // unscaled parent at x 10 sits at 11, and its local pose alone would put the copy at 1.
  return Instantiate(original, original->transform()->position(),
                     original->transform()->rotation());
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation) {
  GameObject* copy = Instantiate(original, static_cast<Transform*>(nullptr));
  if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->isAlive()) {
    Log::Write("Object.Instantiate: the original is null or destroyed; nothing copied");
    return nullptr;
  }
  CloneMap map;
  std::vector<GameObject*> created;
  // Breadth of the copy is discovered while copying: children are appended after their parent.
  std::vector<const GameObject*> sources{original};
  GameObject* root = CloneHierarchy(*original, map, created);
  // sources[i] and created[i] stay a pair, since both grow by one per child. With children A and B
  // and A's child C, the order is root, A, B, C. sources may reallocate inside the loop, so it is
  // walked by index.
  for (size_t i = 0; i < sources.size(); ++i) {
    const Transform* sourceTransform = sources[i]->transform();
    Transform* copyTransform = created[i]->transform();
    for (int c = 0; c < sourceTransform->childCount(); ++c) {
      const GameObject* child = sourceTransform->GetChild(c)->gameObject();
      GameObject* childCopy = CloneHierarchy(*child, map, created);
      childCopy->transform()->parent_ = copyTransform;
      copyTransform->children_.push_back(childCopy->transform());
      sources.push_back(child);
    }
  }
  root->SetName(original->name() + "(Clone)");
  if (parent) root->transform()->SetParent(parent, false);

  for (size_t i = 0; i < sources.size(); ++i) {
    for (const auto& component : sources[i]->components()) {
      // Create already gave the copy its transform, and CloneHierarchy mapped it.
      if (component.get() == sources[i]->transform()) continue;
      if (!component->cloner_) {
        Log::Write("Object.Instantiate: a component of '" + sources[i]->name() +
                   "' cannot be copied and is left out");
        continue;
      }
      std::unique_ptr<Component> copy = component->cloner_(*component);
      Component* attached = created[i]->AttachComponent(std::move(copy), component->cloner_, false);
      map.Add(component.get(), attached);
    }
  }
  for (size_t i = 0; i < sources.size(); ++i) created[i]->isActiveSelf_ = sources[i]->activeSelf();
  root->RefreshActiveFlags();
  // Remapping waits until the map holds every copied component, as a reference may point to an
  // object later in the list.
  for (GameObject* object : created) {
    for (const auto& component : object->components()) component->RemapReferences(map);
  }
  for (GameObject* object : created) {
    // Iterates over a snapshot, so a component that attaches others while it is refreshed cannot
    // invalidate this loop.
    std::vector<Component*> components;
    for (const auto& component : object->components()) components.push_back(component.get());
    for (Component* component : components) component->RefreshLiveState();
  }
  return root;
}

Component* Object::InstantiateComponent(const Component* original) {
  if (!original || !original->isAlive()) {
    Log::Write("Object.Instantiate: the original is null or destroyed; nothing copied");
    return nullptr;
  }
  const GameObject* source = original->gameObject();
  int index = 0;
  for (const auto& component : source->components()) {
    if (component.get() == original) break;
    ++index;
  }
  GameObject* copy = Instantiate(source);
  if (!copy) return nullptr;
  // Components the copy could not take shift the positions; look the type up by position first.
  const auto& copies = copy->components();
  // Components Transform, A, B with A left out become Transform, B: B's index 2 is out of range,
  // so the search by type finds it at 1. typeid compares exact dynamic types, which keeps the
  // static_cast in the calling template valid.
  const std::type_info& wanted = typeid(*original);
  if (index < static_cast<int>(copies.size())) {
    const Component& candidate = *copies[static_cast<size_t>(index)];
    if (typeid(candidate) == wanted) return copies[static_cast<size_t>(index)].get();
  }
  for (const auto& component : copies) {
    const Component& candidate = *component;
    if (typeid(candidate) == wanted) return component.get();
  }
  return nullptr;
}

}  // namespace engine
