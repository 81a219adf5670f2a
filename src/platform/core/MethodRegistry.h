#pragma once
// Methods a component makes callable by name: Invoke, InvokeRepeating, SendMessage and tween
// completions all go through it. Entries hold member-function thunks that take the component as
// an argument, so a copy of the registry (made when Instantiate copies the component) calls the
// copy's methods. Methods take no argument or one; a one-argument method is called with a
// std::any holding exactly its decayed parameter type (a const char* also serves a std::string
// parameter). Methods without a parameter ignore any argument sent to them.
#include <any>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

enum class SendMessageOptions { kRequireReceiver, kDontRequireReceiver };

class MethodRegistry {
 public:
  enum class CallResult { kCalled, kUnknownName, kWrongArgument };
  // Returns false when the argument does not hold the type the method takes.
  using Thunk = std::function<bool(Component& self, const std::any& arg)>;

  // A second registration under the same name replaces the first.
  void Add(const std::string& name, Thunk thunk, const std::type_info* argumentType);
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  CallResult Call(Component& self, const std::string& name, const std::any& arg) const;
  // The parameter type's name for diagnostics, "nothing" for methods without one.
  std::string ArgumentTypeName(const std::string& name) const;
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Thunk thunk;
    const std::type_info* argumentType;
  };
  const Entry* Find(const std::string& name) const;

  std::vector<Entry> entries_;
};

}  // namespace engine
