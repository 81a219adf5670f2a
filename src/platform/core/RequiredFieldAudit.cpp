/*
 * Collects the required fields that components report as unset and turns them into readable
 * messages. Run over a scene calls Run for each component of its living objects; Report then takes
 * the finished list, logs it and asserts that it is empty.
 */
#include "platform/core/RequiredFieldAudit.h"

// Reads the component's type name back from the compiler's mangled form.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

std::string TypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it is released with std::free; if demangling
  // fails, the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// Walks up from the object and puts each parent's name in front: Gun, then Arm/Gun, then
// Player/Arm/Gun.
std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (Transform* up = object.transform()->parent(); up != nullptr; up = up->parent()) {
    path = up->gameObject()->name() + "/" + path;
  }
  return path;
}

}  // namespace

std::string MissingField::Describe() const {
  return "'" + objectPath + "': " + componentType + "." + field + " is not set";
}

std::vector<MissingField> RequiredFieldAudit::Run(const Component& component) {
  RequiredFields fields;
  component.DeclareRequiredFields(fields);
  std::vector<MissingField> gaps;
  // Leaves before the path and type name are built, which only a gap needs.
  if (fields.missing().empty()) return gaps;
  const std::string path = PathOf(*component.gameObject());
  const std::string type = TypeName(component);
  for (const std::string& field : fields.missing()) gaps.push_back({path, type, field});
  return gaps;
}

std::vector<MissingField> RequiredFieldAudit::Run(const Scene& scene) {
  std::vector<MissingField> gaps;
  for (const auto& object : scene.objects()) {
    if (!object->isAlive()) continue;
    for (Component* component : object->GetComponents<Component>()) {
      for (MissingField& gap : Run(*component)) gaps.push_back(std::move(gap));
    }
  }
  return gaps;
}

bool RequiredFieldAudit::Report(const std::string& sceneName,
                                const std::vector<MissingField>& missing) {
  // Gaps are logged before the assertion, so they are on record even if a failure ends the run.
  // Two gaps in scene Main give "scene 'Main' was built with 2 required field(s) unset:" and one
  // indented line for each.
  std::string all;
  for (const MissingField& gap : missing) {
    Log::Error("Scene '" + sceneName +
               "' was built with a required field unset: " + gap.Describe());
    all += "\n  " + gap.Describe();
  }
  // The list again in the failure itself: a test that dies on it shows what to wire.
  return BRINE_ASSERT(missing.empty(), "scene '" + sceneName + "' was built with " +
                                           std::to_string(missing.size()) +
                                           " required field(s) unset:" + all);
}

}  // namespace engine
