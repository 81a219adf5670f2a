#pragma once
// The fields of one component that its scene builder must set, as the component declares them
// in Component::DeclareRequiredFields:
//   void GameController::DeclareRequiredFields(engine::RequiredFields& fields) const {
//     fields.Require("player", player);
//   }
// A reference is set when it is not null (a Ref also when its object is alive), a shared
// resource when it holds one, a list when it has at least one entry and none of them is null.
// Fields that may stay empty are simply not declared. RequiredFieldAudit runs the declarations.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RequiredFields {
 public:
  template <class T>
  void Require(const char* field, const T& value) {
    if (!IsSet(value)) missing_.emplace_back(field);
  }
  // For what no overload reads, such as a value with a sentinel: the component says whether it
  // is set.
  void RequireThat(const std::string& field, bool isSet) {
    if (!isSet) missing_.push_back(field);
  }

  const std::vector<std::string>& missing() const { return missing_; }

 private:
  template <class T>
  static bool IsSet(const T* pointer) {
    return pointer != nullptr;
  }
  template <class T>
  static bool IsSet(const std::shared_ptr<T>& resource) {
    return resource != nullptr;
  }
  template <class T>
  static bool IsSet(const std::vector<T>& list) {
    if (list.empty()) return false;
    for (const T& entry : list) {
      if (!IsSet(entry)) return false;
    }
    return true;
  }
  // Ref<T> and anything else that reads as a pointer.
  template <class T>
  static bool IsSet(const T& handle) {
    return handle.get() != nullptr;
  }

  std::vector<std::string> missing_;
};

}  // namespace engine
