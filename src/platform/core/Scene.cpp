#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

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

GameObject* Scene::Create(const std::string& name) {
  std::unique_ptr<GameObject> object(new GameObject(name));
  object->scene_ = this;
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
    objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    object->scene_ = this;
  }
}

void Scene::RemoveDead() {
  // Dead objects' components may still be referenced by other dead objects' destructors, so
  // they are collected first and freed together.
  std::vector<std::unique_ptr<GameObject>> dead;
  auto firstDead = std::stable_partition(objects_.begin(), objects_.end(),
                                         [](const auto& object) { return object->isAlive(); });
  std::move(firstDead, objects_.end(), std::back_inserter(dead));
  objects_.erase(firstDead, objects_.end());
  dead.clear();
}

}  // namespace engine
