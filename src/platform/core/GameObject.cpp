/*
 * Creates scene objects, keeps their activity flags right through the hierarchy, and delivers
 * messages and events to components. An activity change takes two passes: flags are set through
 * the whole subtree, then callbacks run for the objects that changed. Delivery goes over a
 * snapshot of component pointers and tests isAlive just before the call, because a callback may
 * add to components_ and reallocate it. Searches walk the active scene, then the one kept across
 * loads.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// Objects of both scenes in creation order, active scene first.
template <class Visit>
void ForEachLiveObject(Visit visit) {
  // The return ends both loops, so once visit answers true the second scene is not searched.
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.activeScene(), &engine.dontDestroyScene()}) {
    for (const auto& object : scene->objects()) {
      if (object->isAlive() && visit(object.get())) return;
    }
  }
}

// Live objects with the tag, active scene first, each scene in creation order, until visit says
// to stop.
template <class Visit>
void ForEachLiveObjectWithTag(const std::string& tag, Visit visit) {
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.activeScene(), &engine.dontDestroyScene()}) {
    const std::vector<GameObject*>* tagged = scene->TaggedObjects(tag);
    if (!tagged) continue;
    for (GameObject* object : *tagged) {
      if (object->isAlive() && visit(object)) return;
    }
  }
}

}  // namespace

GameObject::GameObject(const std::string& name) : Object(name) {
  auto transform = std::make_unique<Transform>();
  // Set before the attach, because AttachComponent copies transform_ into the component, which
  // here is the Transform itself. No lifecycle runs yet: scene_ is still null during construction.
  transform_ = transform.get();
  AttachComponent(std::move(transform), nullptr, false);
}

GameObject::~GameObject() {
  // Components go in reverse order so later ones never see an earlier one freed first.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
  return Engine::Current().activeScene().Create(name);
}

bool GameObject::isDontDestroyOnLoad() const {
  return scene_ == &Engine::Current().dontDestroyScene();
}

void GameObject::SetName(const std::string& name) {
  Object::SetName(name);
  transform_->BumpChangeStamp();
}

void GameObject::SetLayer(int layer) {
  // A rejected layer changes nothing: 32 on an object at layer 5 is logged, the layer stays 5 and
  // the change stamp does not move.
  if (layer < 0 || layer > 31) {
    Log::Write("GameObject.SetLayer: layer " + std::to_string(layer) + " of '" + name() +
               "' is outside 0..31; keeping " + std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_->BumpChangeStamp();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component,
                                       std::unique_ptr<Component> (*cloner)(const Component&),
                                       bool runLifecycle) {
  Component* attached = component.get();
  attached->gameObject_ = this;
  attached->transform_ = transform_;
  attached->cloner_ = cloner;
  components_.push_back(std::move(component));
  // The back pointers and the entry in components_ must be in place by now, since a callback run
  // from here may use its object or look up sibling components.
  if (runLifecycle) attached->RefreshLiveState();
  return attached;
}

void GameObject::SetActive(bool active) {
  if (isActiveSelf_ == active) return;
  isActiveSelf_ = active;
  RefreshActiveInHierarchy();
}

// Works top down, handing the new state to the children, and lists the objects whose state
// flipped, parents before children. With A > B > C and B switched off itself, turning A on lists
// A; B computes true && false and passes false to C, so neither is listed. Callbacks must stay out
// of this walk, as they could change children_ under it.
void GameObject::CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed) {
  bool nowActive = parentActive && isActiveSelf_;
  if (nowActive != isActiveInHierarchy_) {
    isActiveInHierarchy_ = nowActive;
    transform_->BumpChangeStamp();
    changed.push_back(this);
  }
  for (Transform* child : transform_->children_) {
    child->gameObject()->CollectActivityChanges(nowActive, changed);
  }
}

void GameObject::RefreshActiveFlags() {
  std::vector<GameObject*> ignored;
  Transform* parent = transform_->parent_;
  CollectActivityChanges(!parent || parent->gameObject()->activeInHierarchy(), ignored);
}

void GameObject::RefreshActiveInHierarchy() {
  // The flags of the whole subtree are written before the first callback, so a callback that asks
  // about another object in it sees the new state.
  std::vector<GameObject*> changed;
  Transform* parent = transform_->parent_;
  CollectActivityChanges(!parent || parent->gameObject()->activeInHierarchy(), changed);
  Scheduler& scheduler = Engine::Current().scheduler();
  for (GameObject* object : changed) {
    // Callbacks may add components; the ones added run their own lifecycle.
    std::vector<Component*> components;
    for (const auto& component : object->components_) components.push_back(component.get());
    for (Component* component : components) {
      if (!component->isAlive()) continue;
      component->RefreshLiveState();
      // Reads the flag afresh after the callbacks: if one of them turned the object back on, its
      // sequences are left alone.
      if (!object->isActiveInHierarchy_) scheduler.StopAll(component);
    }
  }
}

void GameObject::CollectInChildren(bool includeInactive, std::vector<Component*>& out) const {
  // Stopping here misses no active object, because activity in the hierarchy needs every ancestor
  // active.
  if (!includeInactive && !isActiveInHierarchy_) return;
  for (const auto& component : components_) out.push_back(component.get());
  for (Transform* child : transform_->children_) {
    child->gameObject()->CollectInChildren(includeInactive, out);
  }
}

void GameObject::CollectInParents(bool includeInactive, std::vector<Component*>& out) const {
  for (const Transform* t = transform_; t; t = t->parent_) {
    const GameObject* object = t->gameObject();
    // Goes on upward instead of stopping, as an inactive object may still have active ancestors.
    if (!includeInactive && !object->isActiveInHierarchy_) continue;
    for (const auto& component : object->components_) out.push_back(component.get());
  }
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  // Splits the path into its first name and the rest: "/Ship/Gun/Tip" sets isRootOnly and gives
  // "Ship" and "Gun/Tip". Without the leading slash the first name may match at any depth. With no
  // slash left, first is the whole path and rest is empty.
  size_t slash = nameOrPath.find('/');
  bool isRootOnly = slash == 0;
  std::string path = isRootOnly ? nameOrPath.substr(1) : nameOrPath;
  slash = path.find('/');
  std::string first = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  GameObject* found = nullptr;
  ForEachLiveObject([&](GameObject* object) {
    if (!object->isActiveInHierarchy_ || object->name() != first) return false;
    if (isRootOnly && object->transform_->parent_) return false;
    GameObject* candidate = object;
    if (!rest.empty()) {
      // When the rest of the path is not found here, or leads to an inactive object, the search
      // goes on to the next object with the same first name.
      Transform* target = object->transform_->Find(rest);
      candidate = target ? target->gameObject() : nullptr;
    }
    if (candidate && candidate->isActiveInHierarchy_) found = candidate;
    return found != nullptr;
  });
  return found;
}

void GameObject::SetTag(const std::string& tag) {
  if (tag == tag_) return;
  // Runs while tag_ still holds the old tag, so that it can still be read from the object during
  // the move.
  if (scene_) scene_->Retag(this, tag);
  tag_ = tag;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  auto visit = [&](GameObject* object) {
    if (object->isActiveInHierarchy_ && object->tag_ == tag) found = object;
    return found != nullptr;
  };
  if (tag == kUntaggedTag) {
    ForEachLiveObject(visit);
  } else {
    ForEachLiveObjectWithTag(tag, visit);
  }
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> found;
  auto visit = [&](GameObject* object) {
    if (object->isActiveInHierarchy_ && object->tag_ == tag) found.push_back(object);
    return false;
  };
  if (tag == kUntaggedTag) {
    ForEachLiveObject(visit);
  } else {
    ForEachLiveObjectWithTag(tag, visit);
  }
  return found;
}

bool GameObject::SendToComponents(const std::string& name, const std::any& arg) {
  // An inactive object reports no receiver, just like one without the method; SendMessage tells
  // the two apart with HasMethod.
  if (!isActiveInHierarchy_) return false;
  std::vector<Component*> components;
  for (const auto& component : components_) components.push_back(component.get());
  bool isReceived = false;
  for (Component* component : components) {
    if (!component->isAlive() || !component->HasMethod(name)) continue;
    isReceived = true;
    component->CallMethod(name, arg);
  }
  return isReceived;
}

bool GameObject::HasMethod(const std::string& name) const {
  for (const auto& component : components_) {
    if (component->isAlive() && component->HasMethod(name)) return true;
  }
  return false;
}

void GameObject::SendMessage(const std::string& name, const std::any& arg,
                             SendMessageOptions options) {
  bool isReceived = SendToComponents(name, arg);
  if (isReceived || options != SendMessageOptions::kRequireReceiver) return;
  // An inactive receiver is a state of play; a name nobody registered is a fault of the sender.
  if (BRINE_ASSERT(HasMethod(name), "SendMessage " + name + ": no component of '" +
                                        this->name() + "' registered it")) {
    Log::Write("SendMessage " + name + " has no receiver on '" + this->name() + "'");
  }
}

void GameObject::BroadcastMessage(const std::string& name, const std::any& arg,
                                  SendMessageOptions options) {
  // Gathers the subtree level by level before any method runs, so a method that moves children
  // does not change who is visited. The loop uses an index because push_back may reallocate the
  // vector. Activity is tested at delivery, so an object switched off by an earlier receiver gets
  // nothing.
  std::vector<GameObject*> subtree{this};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_->children_) {
      subtree.push_back(child->gameObject());
    }
  }
  bool isReceived = false;
  // The call must stay left of the ||; the other way round, the first receiver would short-circuit
  // delivery to the remaining objects.
  for (GameObject* object : subtree) isReceived = object->SendToComponents(name, arg) || isReceived;
  if (!isReceived && options == SendMessageOptions::kRequireReceiver) {
    Log::Write("BroadcastMessage " + name + " has no receiver under '" + this->name() + "'");
  }
}

// Unlike SendToComponents, this does not test the object's activity, so an exit event still
// reaches an object that was turned inactive.
template <class Event>
void GameObject::DispatchToComponents(Event&& event) {
  std::vector<Component*> components;
  for (const auto& component : components_) components.push_back(component.get());
  for (Component* component : components) {
    if (component->isAlive()) event(*component);
  }
}

void GameObject::DispatchCollisionEnter(const Collision& collision) {
  DispatchToComponents([&](Component& c) { c.OnCollisionEnter(collision); });
}
void GameObject::DispatchCollisionExit(const Collision& collision) {
  DispatchToComponents([&](Component& c) { c.OnCollisionExit(collision); });
}
void GameObject::DispatchTriggerEnter(Collider* other) {
  DispatchToComponents([&](Component& c) { c.OnTriggerEnter(other); });
}
void GameObject::DispatchTriggerExit(Collider* other) {
  DispatchToComponents([&](Component& c) { c.OnTriggerExit(other); });
}
void GameObject::DispatchBecameVisible() {
  DispatchToComponents([](Component& c) { c.OnBecameVisible(); });
}
void GameObject::DispatchBecameInvisible() {
  DispatchToComponents([](Component& c) { c.OnBecameInvisible(); });
}

}  // namespace engine
