#pragma once
// The orca's four family members: each waits, while locked, at its starting place in open water
// far from the start, and has a home spot beside the orca's start where it begins every run once
// found. Each member is a root object with a rigid body, a box collider, the FamilyMember
// component, its speaking sound and a model child whose clips are idle, swim and attack in that
// order (the member plays them by number).
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace brine {

class FamilyMember;

class FamilyRig {
 public:
  static constexpr int kMemberCount = 4;
  // Carried by every member, so the orca's radar can show them.
  static constexpr const char* kTag = "Family";

  struct Member {
    FamilyMember* member = nullptr;
    engine::GameObject* model = nullptr;
    engine::Transform* home = nullptr;
    // Where a locked member waits.
    engine::Vector3 startingPlace;
  };

  std::vector<Member> members;

  static FamilyRig Build();
  // In the order the orca calls them: left, forward, right, back.
  static const std::vector<engine::Vector3>& StartingPlaces();
  static const std::vector<engine::Vector3>& HomeSpots();
};

}  // namespace brine
