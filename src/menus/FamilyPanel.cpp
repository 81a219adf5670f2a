/*
 * Switches each member's object on or off to match the progress store.
 */
#include "menus/FamilyPanel.h"

#include "gamedata/Controller.h"
#include "platform/core/GameObject.h"

namespace brine {

void FamilyPanel::CheckForVisibleMembers() {
  for (size_t i = 0; i < familyMembers.size(); ++i) {
    if (engine::GameObject* member = familyMembers[i]) {
      // Members count from 1, so element 0 asks about member 1; an empty element keeps its number.
      member->SetActive(Controller::IsFamilyMemberUnlocked(static_cast<int32_t>(i) + 1));
    }
  }
}

void FamilyPanel::RemapReferences(const engine::CloneMap& map) {
  for (auto& member : familyMembers) member = map.Remap(member);
}

}  // namespace brine
