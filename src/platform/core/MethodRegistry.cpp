/*
 * Keeps named thunks in a list searched from the front; a call looks up its name, runs the thunk
 * on the given component and turns the outcome into a CallResult.
 */
#include "platform/core/MethodRegistry.h"

#include <utility>

namespace engine {

void MethodRegistry::Add(const std::string& name, Thunk thunk, const std::type_info* argumentType) {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.thunk = std::move(thunk);
      entry.argumentType = argumentType;
      return;
    }
  }
  entries_.push_back(Entry{name, std::move(thunk), argumentType});
}

// The pointer goes into entries_, so an Add that grows the vector leaves it dangling.
const MethodRegistry::Entry* MethodRegistry::Find(const std::string& name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

MethodRegistry::CallResult MethodRegistry::Call(Component& self, const std::string& name,
                                                const std::any& arg) const {
  const Entry* entry = Find(name);
  if (!entry) return CallResult::kUnknownName;
  // Copy the thunk: the method may register or replace methods while it runs.
  Thunk thunk = entry->thunk;
  return thunk(self, arg) ? CallResult::kCalled : CallResult::kWrongArgument;
}

std::string MethodRegistry::ArgumentTypeName(const std::string& name) const {
  const Entry* entry = Find(name);
  // Unknown names and methods without a parameter both give "nothing".
  if (!entry || !entry->argumentType) return "nothing";
  return entry->argumentType->name();
}

}  // namespace engine
