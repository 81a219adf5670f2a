#pragma once
// The objects of one loaded scene, owned here in creation order. The Engine keeps two: the
// active scene, replaced on every load, and the scene of objects kept across loads
// (DontDestroyOnLoad). Game code reaches scenes through SceneManager and GameObject.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Objects not yet freed, destroyed ones of this frame included, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  int objectCount() const { return static_cast<int>(objects_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Object;
  friend class Transform;

  GameObject* Create(const std::string& name);
  // Moves object and its descendants into this scene.
  void AdoptHierarchy(GameObject* object);
  // Frees the objects the engine has destroyed.
  void RemoveDead();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
