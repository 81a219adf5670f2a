/*
 * Drives a swimming helper as a state machine: it waits idle, swims to a point near a target,
 * bites it, stops, and swims home when sent. Help and GoBackHome start a journey; FixedUpdate then
 * runs the current state's step and sets the swimming velocity, while Update handles slope, height
 * and obstacles. CheckObstacles can interrupt a moving state with a sidestep, which keeps the
 * earlier state in prevState. Start must come first, since it fetches the transform, body and
 * clips the other methods use. A locked member refuses to help until the orca touches it while it
 * is idle.
 */
#include "family/FamilyMember.h"

#include <cmath>

#include "enemies/Enemy.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/SlopeRule.h"
#include "gameplay/SurfaceRules.h"
#include "gameplay/SwimmerAnimation.h"
#include "gameplay/SwimmerBounds.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Renderer.h"
#include "player/BrinePlayer.h"

namespace brine {

using engine::RigidbodyConstraints;
using engine::Vector3;
using MemberState = Constants::FamilyMemberState;

namespace {

bool IsContactTag(const engine::GameObject* object) {
  return object && (object->CompareTag("Terrain") || object->CompareTag("Water"));
}

// Side offset of the jump spot behind the orca, so that members do not land on each other.
float HelpingSideOffset(int32_t familyNumber) {
  // These are fractions of kJumpBehind, since SetHelpingPosition scales the whole offset: with a
  // kJumpBehind of 10, member 4 aims 2 to the side and 10 behind.
  switch (familyNumber) {
    case 1:
      return -0.1f;
    case 3:
      return 0.1f;
    case 4:
      return 0.2f;
    default:
      return 0.0f;
  }
}

// Members hug water as they hug land, on the default ray layers.
const SlopeRule kSlopeRule{engine::Physics::DefaultRaycastLayers, true, FamilyMember::kSlopeEasing};

engine::Transform* OrcaTransform() {
  const GameController* controller = GameController::SharedController();
  const BrinePlayer* orca = controller ? controller->player.get() : nullptr;
  return orca ? orca->transform() : nullptr;
}

}  // namespace

FamilyMember::FamilyMember() {
  RegisterMethod(kReturnBack, &FamilyMember::ReturnBack);
  RegisterMethod(kBecomeIdle, &FamilyMember::BecomeIdle);
}

void FamilyMember::Start() {
  myTransform = transform();
  myRigidBody = GetComponent<engine::Rigidbody>();
  if (!myRigidBody) {
    engine::Log::Write("FamilyMember: no Rigidbody on " + name() + "; it cannot swim");
  }
  GetAllAnimations();

  // BecomeIdle returns at once for a member that is already idle, so the state is set to free
  // first; otherwise the idle clip and the freeze could be skipped.
  state = MemberState::kFamilyMemberFree;
  BecomeIdle(false);

  if (Controller::IsFamilyMemberUnlocked(familyNumber)) {
    StartAtHome();
    canHelp = true;
  } else {
    canHelp = false;
  }
  isGrounded = true;
  isHelping = false;
  childRenderer = GetComponentInChildren<engine::Renderer>();
}

void FamilyMember::StartAtHome() {
  if (homeTransform) {
    myTransform->SetPosition(homeTransform->position());
  } else {
    engine::Log::Write("FamilyMember " + std::to_string(familyNumber) +
                       ": no home spot; it starts where the scene put it");
  }
  if (const engine::Transform* orca = OrcaTransform()) {
    // Only the heading comes from the orca; the member keeps its own x and z angles.
    const Vector3 own = myTransform->localEulerAngles();
    myTransform->SetLocalEulerAngles(Vector3(own.x, orca->localEulerAngles().y, own.z));
  }
  targetYPos = waterModelYPos;
  engine::RaycastHit hit;
  // The member is moved onto the water only when water is the first thing below it; otherwise it
  // stays at the height it has.
  if (engine::Physics::Raycast(myTransform->position(), Vector3::down, &hit) && hit.transform &&
      hit.transform->CompareTag("Water")) {
    myTransform->SetPosition(hit.point);
  }
}

void FamilyMember::Update() {
  const float dt = engine::Time::deltaTime();
  AlignToSlope(dt);
  if (!isGrounded) inAirTime += dt;
  if (IsMovingState()) CheckObstacles();
  // Comes after CheckObstacles, whose sidestep may have moved the member.
  SurfaceRules::KeepMinimumHeight(myTransform);
  SurfaceRules::EaseModelHeight(model, targetYPos, kModelEasing, dt);
}

bool FamilyMember::IsMovingState() const {
  return state == MemberState::kFamilyMemberRunning ||
         state == MemberState::kFamilyMemberAttacking ||
         state == MemberState::kFamilyMemberRunningBack ||
         state == MemberState::kFamilyMemberChangingDirection;
}

void FamilyMember::AlignToSlope(float dt) {
  if (const engine::Collider* collider = GetComponent<engine::Collider>()) {
    kSlopeRule.Apply(myTransform, *collider, &ground_, dt);
  }
}

void FamilyMember::CheckObstacles() {
  const engine::Bounds bounds = SwimmerBounds::Of(*this);
  // The ray starts a quarter of the body's height above its bottom: with a centre at height 2 and
  // a y extent of 2, it starts at 1.
  const Vector3 origin = bounds.center - Vector3(0.0f, bounds.extents.y / 2.0f, 0.0f);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, myTransform->forward(), &hit, kObstacleRayLength)) {
    engine::GameObject* other = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!other || other == gameObject()) return;
    const Enemy* creature = other->GetComponent<Enemy>();
    // Only creatures and trees matter here; any other hit ends the check for this frame.
    if (!creature && !other->CompareTag("Tree")) return;
    if (!creature || creature->State() != Constants::EnemyState::kEnemyDead) {
      ChangeDirection(other->transform()->position());
      return;
    }
    RestoreSavedState();
  } else {
    // The way is clear again, so the interrupted state resumes; the target is checked from the
    // next frame on.
    if (state == MemberState::kFamilyMemberChangingDirection) {
      RestoreSavedState();
      return;
    }
    if (!targetTransform) return;
  }
  if (targetTransform && IsTargetGone()) BecomeIdle(true);
}

void FamilyMember::RestoreSavedState() {
  state = prevState;
  // Idle sets no velocity: without this the member would glide on at its last swimming speed.
  if (state == MemberState::kFamilyMemberIdle) {
    if (myRigidBody) myRigidBody->SetVelocity(Vector3::zero);
    Freeze(true);
  }
}

void FamilyMember::ChangeDirection(Vector3 obstaclePosition) {
  // The state is saved only on the first call. Saving it again during a sidestep would store the
  // sidestep itself, and the journey could not resume.
  if (state != MemberState::kFamilyMemberChangingDirection) {
    prevState = state;
    state = MemberState::kFamilyMemberChangingDirection;
  }
  const Vector3 local = myTransform->InverseTransformPoint(obstaclePosition);
  // Step away from the side the obstacle is on.
  const Vector3 side = local.x > 0.0f ? -myTransform->right() : myTransform->right();
  const Vector3 position = myTransform->position();
  const float dt = engine::Time::deltaTime();
  myTransform->SetPosition(Vector3::Lerp(position, position + side, kSidestepEasing * dt));
}

void FamilyMember::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  switch (state) {
    case MemberState::kFamilyMemberIdle:
      PlayAnimation(kAnimIdle);
      break;
    case MemberState::kFamilyMemberRunning:
      RunToTarget(dt);
      break;
    case MemberState::kFamilyMemberAttacking:
      AttackTarget();
      break;
    case MemberState::kFamilyMemberRunningBack:
      RunBackHome(dt);
      break;
    case MemberState::kFamilyMemberChangingDirection:
      // No velocity is set in this state, so the body keeps its last one while Update shifts the
      // member sideways.
      if (targetTransform && IsTargetGone()) BecomeIdle(true);
      break;
    case MemberState::kFamilyMemberDead:
    case MemberState::kFamilyMemberFree:
      break;
  }
}

void FamilyMember::RunToTarget(float dt) {
  // A target destroyed on the way leaves nothing to run to.
  if (IsTargetGone()) {
    BecomeIdle(true);
    return;
  }
  // HelpingPoint uses the target without a null check, so the test above must stay ahead of it.
  const Vector3 helpingPoint = HelpingPoint();
  const float distance = Vector3::Distance(myTransform->position(), helpingPoint);
  if (distance < kAttackDistance) {
    if (myRigidBody) myRigidBody->SetVelocity(Vector3::zero);
    myTransform->LookAt(targetTransform.get());
    if (Enemy* creature = TargetEnemy()) creature->Stop();
    state = MemberState::kFamilyMemberAttacking;
    PlayAnimation(kAnimAttack);
    return;
  }
  SteerTowards(helpingPoint, dt, distance < kSlowDistance ? kNearSpeedFactor : 1.0f);
}

// Runs on each physics step while attacking, so damage is dealt per step and not per played clip.
void FamilyMember::AttackTarget() {
  if (myRigidBody) myRigidBody->SetVelocity(Vector3::zero);
  Enemy* creature = TargetEnemy();
  if (IsTargetGone() || !creature || creature->State() == Constants::EnemyState::kEnemyDead) {
    BecomeIdle(true);
    return;
  }
  // The cast drops the fraction: a strength of 15 with a factor of 0.5 would give 7.
  const auto damage =
      static_cast<int32_t>(static_cast<float>(Controller::GetStrength()) * kBiteStrengthFactor);
  // Forced, because an unforced BecomeIdle leaves an attacking member in its state.
  if (creature->ApplyDamage(damage)) BecomeIdle(true);
}

void FamilyMember::RunBackHome(float dt) {
  if (!homeTransform) {
    engine::Log::Write("FamilyMember " + std::to_string(familyNumber) +
                       ": no home spot to run to; it waits where it is");
    BecomeIdle(false);
    return;
  }
  const Vector3 home = homeTransform->position();
  if (Vector3::Distance(myTransform->position(), home) < kHomeDistance) {
    BecomeIdle(false);
    return;
  }
  SteerTowards(home, dt, 1.0f);
}

void FamilyMember::SteerTowards(Vector3 goal, float dt, float speedFactor) {
  Vector3 way = (goal - myTransform->position()).normalized();
  way.y = 0.0f;
  // Straight above or below the goal there is no way to turn to; keep the heading.
  if (way.sqrMagnitude() > 0.0f) {
    myTransform->SetForward(Vector3::Slerp(myTransform->forward(), way, kTurnEasing * dt));
  }
  if (!myRigidBody) return;
  // The step length is part of the velocity: a speed of 500 with a step of 0.02 s gives 10.
  // Changing the physics step therefore changes how fast members swim.
  Vector3 velocity = myTransform->forward() * speed * dt * speedFactor;
  // A short loss of contact changes nothing; past the threshold, the fall speed replaces the
  // vertical part.
  if (inAirTime > kAirTimeThreshold) velocity.y = kFallSpeed;
  myRigidBody->SetVelocity(velocity);
}

// The z of targetDirection is replaced by 1, so the point lies on the target's forward side and
// turns with it: x 1, y 0 and a posChangeVal of 2 give 2 to the right and 2 ahead. The target must
// not be null.
Vector3 FamilyMember::HelpingPoint() const {
  const engine::Transform* target = targetTransform.get();
  const Vector3 side(targetDirection.x, targetDirection.y, 1.0f);
  return target->position() + target->TransformDirection(side) * posChangeVal;
}

Enemy* FamilyMember::TargetEnemy() const {
  const engine::Transform* target = targetTransform.get();
  return target ? target->gameObject()->GetComponent<Enemy>() : nullptr;
}

// Gone means destroyed, inactive or out of health. An active target without an Enemy component
// counts as present, so AttackTarget tests for that itself.
bool FamilyMember::IsTargetGone() const {
  const engine::Transform* target = targetTransform.get();
  if (!target || !target->gameObject()->activeInHierarchy()) return true;
  const Enemy* creature = TargetEnemy();
  return creature && creature->IsHealthZero();
}

// The result tells only whether the jump was tried: a refusal and a plain swim both return false.
// A running or attacking member refuses and so keeps its current target.
bool FamilyMember::Help(float pChangeVal, Vector3 direction, engine::Transform* myTarget) {
  if (!canHelp) return false;
  if (state != MemberState::kFamilyMemberIdle && state != MemberState::kFamilyMemberRunningBack) {
    return false;
  }
  Freeze(false);
  posChangeVal = std::fabs(pChangeVal);

  bool hasJumped = false;
  const engine::Transform* orca = OrcaTransform();
  // The jump needs the member to be far from the orca and its renderer out of view, so that it is
  // not seen to vanish; without a renderer it swims.
  if (orca && Vector3::Distance(myTransform->position(), orca->position()) > kJumpDistance &&
      childRenderer && !childRenderer->isVisible()) {
    SetHelpingPosition();
    hasJumped = true;
  }
  targetDirection = direction;
  targetTransform = myTarget;
  state = MemberState::kFamilyMemberRunning;
  PlayAnimation(kAnimSwim);
  isHelping = true;
  return hasJumped;
}

void FamilyMember::SetHelpingPosition() {
  const engine::Transform* orca = OrcaTransform();
  if (!orca) return;
  const Vector3 behind =
      orca->TransformPoint(Vector3(HelpingSideOffset(familyNumber), 0.0f, -1.0f) * kJumpBehind);
  engine::RaycastHit hit;
  // Cast down from a fixed height to find the ground at that spot. Unless terrain is the first
  // hit, the member stays where it is and swims from there.
  if (engine::Physics::Raycast(Vector3(behind.x, kJumpRayHeight, behind.z), Vector3::down, &hit) &&
      hit.transform && hit.transform->CompareTag("Terrain")) {
    myTransform->SetPosition(hit.point);
  }
}

// Without force, an attacking member keeps its state and clip, yet its body is frozen all the
// same. An idle or dead member is left untouched.
void FamilyMember::BecomeIdle(bool isForced) {
  if (state == MemberState::kFamilyMemberIdle || state == MemberState::kFamilyMemberDead) return;
  if (state != MemberState::kFamilyMemberAttacking || isForced) {
    state = MemberState::kFamilyMemberIdle;
    PlayAnimation(kAnimIdle);
  }
  Freeze(true);
}

void FamilyMember::GoBackHome() {
  // The body is released before the state test, so an attacking member is unfrozen too but goes on
  // attacking.
  Freeze(false);
  if (myRigidBody) myRigidBody->SetVelocity(Vector3::zero);
  if (state == MemberState::kFamilyMemberDead || state == MemberState::kFamilyMemberAttacking ||
      state == MemberState::kFamilyMemberRunningBack) {
    return;
  }
  state = MemberState::kFamilyMemberRunningBack;
  PlayAnimation(kAnimSwim);
}

void FamilyMember::ReturnBack() {
  // Help sets this flag and it is cleared here, so a second call before the next Help does
  // nothing.
  if (!isHelping) return;
  isHelping = false;
  GoBackHome();
}

void FamilyMember::Freeze(bool isFreezingPosition) {
  if (!myRigidBody) return;
  // Rotation stays frozen in both cases, so collisions do not turn the member; the code turns it
  // through its transform.
  myRigidBody->SetConstraints(isFreezingPosition ? RigidbodyConstraints::kFreezeAll
                                                 : RigidbodyConstraints::kFreezeRotation);
}

void FamilyMember::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Transform* other = collision.transform;
  if (other && other->CompareTag("Player")) {
    // Setting canHelp keeps a second touch from unlocking the member again. Any contact with the
    // orca returns before the surface handling below.
    if (state == MemberState::kFamilyMemberIdle && !canHelp &&
        !Controller::IsFamilyMemberUnlocked(familyNumber)) {
      canHelp = true;
      Controller::UnlockFamilyMember(familyNumber);
      if (GameController* controller = GameController::SharedController()) {
        controller->ShowFamilyAlert();
      }
      if (speakSource) speakSource->Play();
      GoBackHome();
    }
    return;
  }
  if (!IsContactTag(collision.gameObject)) return;
  inAirTime = 0.0f;
  isGrounded = true;
  targetYPos = collision.gameObject->CompareTag("Terrain") ? terrainModelYPos : waterModelYPos;
}

void FamilyMember::OnCollisionExit(const engine::Collision& collision) {
  // From here inAirTime grows in Update until the next contact resets it.
  if (IsContactTag(collision.gameObject)) isGrounded = false;
}

void FamilyMember::RemapReferences(const engine::CloneMap& map) {
  model = map.Remap(model);
  speakSource = map.Remap(speakSource);
}

void FamilyMember::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("model", model);
  fields.Require("homeTransform", homeTransform);
  fields.Require("speakSource", speakSource);
}

engine::Animation* FamilyMember::ModelAnimation() const {
  return model ? model->GetComponent<engine::Animation>() : nullptr;
}

void FamilyMember::GetAllAnimations() {
  SwimmerAnimation::CollectClipNames(ModelAnimation(), &animations);
  // A list too short for the attack index is only logged; the member still runs with the clips it
  // has.
  if (animations.size() <= static_cast<size_t>(kAnimAttack)) {
    engine::Log::Write("FamilyMember " + std::to_string(familyNumber) + ": the model holds " +
                       std::to_string(animations.size()) +
                       " animations, 3 expected (idle, swimming, attack)");
  }
}

float FamilyMember::PlayAnimation(int index) {
  const std::string* clipName = SwimmerAnimation::ClipAt(animations, index);
  if (!clipName) return 0.0f;
  // FixedUpdate requests the idle clip on every idle step, so the request must not restart a clip
  // that is already playing.
  return SwimmerAnimation::CrossFade(ModelAnimation(), *clipName,
                                     SwimmerAnimation::Replay::kKeepGoing);
}

}  // namespace brine
