#pragma once
// The objects of one loaded scene, owned here in creation order. The Engine keeps two: the
// active scene, replaced on every load, and the scene of objects kept across loads
// (DontDestroyOnLoad). Game code reaches scenes through SceneManager and GameObject.
// Objects carrying a tag other than "Untagged" are also listed by tag, in the same order, so a
// search by tag (each frame, for a radar) reads only the objects it can find.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
  // Objects with this tag, destroyed ones of this frame included, in creation order; null for
  // a tag no object carries and for "Untagged", which is not listed.
  const std::vector<GameObject*>* TaggedObjects(const std::string& tag) const;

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
  // Before the object's tag changes to tag.
  void Retag(GameObject* object, const std::string& tag);
  void ListByTag(GameObject* object, const std::string& tag);
  void UnlistByTag(GameObject* object);
  void NoteTagListChange();
  static bool IsPlacedBefore(const GameObject* object, uint64_t place);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Places grow in the order objects join objects_, which keeps them in that order.
  uint64_t nextPlace_ = 0;
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
};

}  // namespace engine
