/*
 * Owns a scene's game objects and keeps, for each tag in use, a list of its objects sorted by
 * their place in the scene. Places come from a counter that only grows, so appending keeps
 * objects_ in place order, and the tag lists can be searched by bisection. An object's place or
 * tag must therefore not change while it is still listed under the old one.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->isAlive() && !object->transform()->parent()) roots.push_back(object.get());
  }
  return roots;
}

bool Scene::IsPlacedBefore(const GameObject* object, uint64_t place) {
  return object->scenePlace_ < place;
}

// Null means that no object is listed under the tag, which is also the answer for the untagged
// tag. A list is erased with its last object, so the pointer must not be kept across tag changes.
const std::vector<GameObject*>* Scene::TaggedObjects(const std::string& tag) const {
  const auto found = tagged_.find(tag);
  return found == tagged_.end() ? nullptr : &found->second;
}

// object->tag_ must still hold the old tag here, because UnlistByTag finds the list through it.
void Scene::Retag(GameObject* object, const std::string& tag) {
  UnlistByTag(object);
  ListByTag(object, tag);
}

// Does nothing without a current engine, as the revision is kept there.
void Scene::NoteTagListChange() {
  if (Engine* engine = Engine::TryCurrent()) ++engine->tagListRevision_;
}

void Scene::ListByTag(GameObject* object, const std::string& tag) {
  if (tag == GameObject::kUntaggedTag) return;
  NoteTagListChange();
  std::vector<GameObject*>& list = tagged_[tag];
  // With places 2 and 7 listed, an object at place 5 goes in between them.
  list.insert(std::lower_bound(list.begin(), list.end(), object->scenePlace_, IsPlacedBefore), object);
}

void Scene::UnlistByTag(GameObject* object) {
  const auto found = tagged_.find(object->tag_);
  if (found == tagged_.end()) return;
  NoteTagListChange();
  std::vector<GameObject*>& list = found->second;
  const auto at = std::lower_bound(list.begin(), list.end(), object->scenePlace_, IsPlacedBefore);
  if (at != list.end() && *at == object) list.erase(at);
  if (list.empty()) tagged_.erase(found);
}

GameObject* Scene::Create(const std::string& name) {
  std::unique_ptr<GameObject> object(new GameObject(name));
  object->scene_ = this;
  object->scenePlace_ = nextPlace_++;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

void Scene::AdoptHierarchy(GameObject* root) {
  std::vector<GameObject*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i) {
    Transform* transform = subtree[i]->transform();
    for (int c = 0; c < transform->childCount(); ++c) {
      subtree.push_back(transform->GetChild(c)->gameObject());
    }
  }
  for (GameObject* object : subtree) {
    Scene* from = object->scene_;
    if (from == this) continue;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [object](const auto& owned) { return owned.get() == object; });
    if (it == from->objects_.end()) continue;
    // Unlisting searches by the old place and relisting inserts by the new one, so the place
    // changes between the two.
    from->UnlistByTag(object);
    objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    object->scene_ = this;
    object->scenePlace_ = nextPlace_++;
    ListByTag(object, object->tag_);
  }
}

void Scene::RemoveDead() {
  // Dead objects' components may still be referenced by other dead objects' destructors, so
  // they are collected first and freed together.
  std::vector<std::unique_ptr<GameObject>> dead;
  // Tag lists hold raw pointers, so dead objects leave them before they are freed.
  for (const auto& object : objects_) {
    if (!object->isAlive()) UnlistByTag(object.get());
  }
  auto firstDead = std::stable_partition(objects_.begin(), objects_.end(),
                                         [](const auto& object) { return object->isAlive(); });
  std::move(firstDead, objects_.end(), std::back_inserter(dead));
  objects_.erase(firstDead, objects_.end());
  dead.clear();
}

}  // namespace engine
