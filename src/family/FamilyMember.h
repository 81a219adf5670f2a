#pragma once
// A family member of the orca: waits to be found, then helps against a creature when the orca
// calls. This is the part the orca talks to (Help, IsHelping, BecomeIdle); steering, biting,
// unlocking on contact, going home and the model's animation come with the family issue.
// Contract:
// - canHelp is read from the progress store when the member starts (unlocked members can help).
// - Help only accepts from kFamilyMemberIdle or kFamilyMemberRunningBack; an accepted call sets
//   isHelping and the target. Its result is true only when the member was moved to the helping
//   position, which is not built yet, so it is false for now.
#include <cstdint>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace brine {

class FamilyMember : public engine::Component {
 public:
  FamilyMember() = default;
  FamilyMember(const FamilyMember& other) = default;

  // 1 to 4; also the member's number in the progress store.
  int32_t familyNumber = 0;
  float speed = 0.0f;
  float terrainModelYPos = 1.02174f;
  float waterModelYPos = 2.0f;

  engine::Ref<engine::Transform> targetTransform;
  Constants::FamilyMemberState state = Constants::FamilyMemberState::kFamilyMemberIdle;
  bool canHelp = false;
  bool isHelping = false;
  // Distance factor of the helping point.
  float posChangeVal = 0.0f;
  engine::Vector3 targetDirection;

  bool Help(float pChangeVal, engine::Vector3 direction, engine::Transform* myTarget);
  void BecomeIdle(bool isForced);
  bool CanHelp() const { return canHelp; }
  bool IsHelping() const { return isHelping; }

 protected:
  void Start() override;
};

}  // namespace brine
