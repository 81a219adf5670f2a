#pragma once
// What Instantiate copied: each original object (game objects, transforms, components) of the
// copied hierarchy and its copy. Components use it in RemapReferences to point their references
// at the copies; references to objects outside the hierarchy stay as they are.
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { copies_[original] = copy; }
  // Null when original was not part of the copied hierarchy.
  Object* Find(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  int size() const { return static_cast<int>(copies_.size()); }

  // The copy of original when it was copied, else original itself.
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    T* copy = dynamic_cast<T*>(Find(original));
    return copy ? copy : original;
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.get()));
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace engine
