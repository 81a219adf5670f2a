#include "family/FamilyMember.h"

#include <cmath>

#include "gamedata/Controller.h"

namespace brine {

using MemberState = Constants::FamilyMemberState;

void FamilyMember::Start() {
  canHelp = Controller::IsFamilyMemberUnlocked(familyNumber);
  isHelping = false;
}

bool FamilyMember::Help(float pChangeVal, engine::Vector3 direction, engine::Transform* myTarget) {
  if (!canHelp) return false;
  if (state != MemberState::kFamilyMemberIdle && state != MemberState::kFamilyMemberRunningBack) {
    return false;
  }
  posChangeVal = std::fabs(pChangeVal);
  targetDirection = direction;
  targetTransform = myTarget;
  state = MemberState::kFamilyMemberRunning;
  isHelping = true;
  // Only a jump to the helping position answers true; that jump is not built yet.
  return false;
}

void FamilyMember::BecomeIdle(bool isForced) {
  if (state == MemberState::kFamilyMemberIdle || state == MemberState::kFamilyMemberDead) return;
  if (state == MemberState::kFamilyMemberAttacking && !isForced) return;
  state = MemberState::kFamilyMemberIdle;
}

}  // namespace brine
