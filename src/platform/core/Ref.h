#pragma once
// A weak handle to an engine object: reads as null once the object (or, for a component, the
// component or its game object) has been destroyed, like the engine convention's "destroyed
// equals null". Cheap to copy; converts to T* (null when dead), so `if (target)`,
// `target->position()` and comparisons with pointers work as with a raw pointer.
#include <concepts>
#include <cstddef>
#include <memory>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object_) lifetime_ = object_->lifetime();
  }
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return lifetime_ && lifetime_->isAlive ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  void reset() {
    object_ = nullptr;
    lifetime_.reset();
  }

 private:
  T* object_ = nullptr;
  std::shared_ptr<const ObjectLifetime> lifetime_;
};

}  // namespace engine
