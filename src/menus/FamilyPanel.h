#pragma once
// The family panel of the menu: one object per family member, shown exactly when that member has
// been found. The menu calls CheckForVisibleMembers before sliding the panel in.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class FamilyPanel : public engine::Component {
 public:
  // Element i shows family member i + 1.
  std::vector<engine::Ref<engine::GameObject>> familyMembers;

  // Reads the progress store (which may migrate a legacy key on the way).
  void CheckForVisibleMembers();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace brine
