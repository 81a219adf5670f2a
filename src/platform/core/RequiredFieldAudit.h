#pragma once
// Runs every component's required-field declarations over a scene, as the Engine does when a
// scene builder returns: a builder that forgot to wire a field is a programming error found at
// load, not a silent skip found (or not) in play. Each gap is one entry naming the object's
// path, the component's type and the field.
#include <string>
#include <vector>

namespace engine {

class Component;
class Scene;

struct MissingField {
  // "Parent/Child": the object's names from its root down.
  std::string objectPath;
  std::string componentType;
  std::string field;

  std::string Describe() const;
};

class RequiredFieldAudit {
 public:
  // Every object of the scene, inactive ones and templates included, in creation order.
  static std::vector<MissingField> Run(const Scene& scene);
  static std::vector<MissingField> Run(const Component& component);
  // Logs each gap at error level, then fails an assertion when there was one; true when none.
  static bool Report(const std::string& sceneName, const std::vector<MissingField>& missing);
};

}  // namespace engine
