/*
 * Runs the player's orca as a state machine of idling, walking, running, biting, being hurt and
 * being dead. Move turns stick values into a turn rate and a forward speed, which Update and
 * DoPhysics apply only in the two moving states. Bites and hurts halt that movement and start
 * timers that lead back to idle, while death is left only by Start. A shared sphere search finds
 * the enemies to bite, to provoke or to send the family after. Start has to come before Update,
 * which uses the cached transform unchecked.
 */
#include "player/BrinePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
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
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Renderer.h"

namespace brine {

using engine::Quaternion;
using engine::Vector3;
using PlayerState = Constants::PlayerState;

namespace {

// Positions in the animations list, so the model's clips must come in this order. GetAllAnimations
// logs a list too short to reach kAnimDeath.
constexpr int kAnimIdle = 0;
constexpr int kAnimWalk = 1;
constexpr int kAnimRun = 2;
constexpr int kAnimBiteOne = 3;
constexpr int kAnimBiteTwo = 4;
constexpr int kAnimDamage = 5;
constexpr int kAnimDeath = 6;

constexpr float kStartingSoundDelay = 0.5f;

// The orca's ray sees every layer and only "Terrain" tilts it.
const SlopeRule kSlopeRule{engine::Physics::AllLayers, false, BrinePlayer::kSlopeEasing};

// Help directions in family-member order.
const std::array<Vector3, 4> kHelpDirections = {
    Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f),
    Vector3(0.0f, 0.0f, -1.0f)};

// Accepts null, which lets the collision handlers pass on the other object unchecked. Contact with
// other tags changes neither the grounded flag nor the surface.
bool IsContactTag(const engine::GameObject* object) {
  return object && (object->CompareTag("Terrain") || object->CompareTag("Water"));
}

}  // namespace

// Makes these methods callable by name. Die depends on it: its delayed Invoke names
// SendBackFamilyMembers instead of calling it.
BrinePlayer::BrinePlayer() {
  RegisterMethod(kSendBackFamilyMembers, &BrinePlayer::SendBackFamilyMembers);
  RegisterMethod(kCameraRotationComplete, &BrinePlayer::CameraRotationComplete);
  RegisterMethod(kAttack, &BrinePlayer::Attack);
  RegisterMethod(kDie, &BrinePlayer::Die);
  RegisterMethod(kTakeDamage, &BrinePlayer::TakeDamage);
}

void BrinePlayer::Start() {
  myTransform = transform();
  myRigidBody = GetComponent<engine::Rigidbody>();
  if (!myRigidBody) engine::Log::Write("BrinePlayer: no Rigidbody on " + name() + "; it stays put");
  state = PlayerState::kPlayerIdle;

  GetAllAnimations();
  // The highest index used here is kAnimBiteTwo, 4, so five clips are enough. GetAllAnimations has
  // to fill the list first. Attack later divides by the same attackAnimSpeed to know how long a
  // bite lasts.
  if (engine::Animation* animation = ModelAnimation(); animation && animations.size() > 4) {
    (*animation)[animations[kAnimRun]].speed = runAnimSpeed;
    (*animation)[animations[kAnimBiteOne]].speed = attackAnimSpeed;
    (*animation)[animations[kAnimBiteTwo]].speed = attackAnimSpeed;
  }

  movingVec = engine::Vector2(0.0f, 0.0f);
  inAirTime = 0.0f;
  isGrounded = true;
  // Keeps Move from doing anything until CameraRotationComplete is called.
  isCameraRotationComplete = false;
  // Strength is read once here, so a change made later does not reach the bites until Start runs
  // again.
  damageValue = Controller::GetStrength();
  SetupAudioSources();
  rotationTargetEnemy.reset();
  IncreaseDrag();
  isInWater = true;
  targetYPos = waterModelYPos;
}

bool BrinePlayer::IsMoving() const {
  return state == PlayerState::kPlayerWalking || state == PlayerState::kPlayerRunning;
}

void BrinePlayer::Move(engine::Vector2 movingVal, Constants::PlayerState currentState) {
  if (!isCameraRotationComplete) return;
  // Upgrades are bought between runs: the stored speed is read at the first move of a run, not
  // on every joystick message.
  if (runSpeed_ < 0) runSpeed_ = Controller::GetSpeed();
  const float speed = static_cast<float>(runSpeed_);
  movingVec.x = speed * kTurnSpeedFactor * movingVal.x;
  movingVec.y = movingVal.y * (speed * kForwardSpeedFactor);
  switch (currentState) {
    case PlayerState::kPlayerWalking:
      Walk();
      break;
    case PlayerState::kPlayerRunning:
      Run();
      break;
    case PlayerState::kPlayerDead:
      break;
    default:
      // An idle stick does not cut a bite short: without forcing, BecomeIdle leaves the attacking
      // state alone and only stops the sound and raises the drag.
      BecomeIdle(false);
      break;
  }
}

void BrinePlayer::Walk() {
  PlayRunningSound();
  DecreaseDrag();
  // Repeated calls while already walking change nothing here, since PlayAnimation restarts its
  // clip and the walk would never get past its first moments. Attacking is absent from the list,
  // so stick input cannot replace a bite.
  if (state == PlayerState::kPlayerIdle || state == PlayerState::kPlayerRunning ||
      state == PlayerState::kPlayerTakingDamage) {
    state = PlayerState::kPlayerWalking;
    PlayAnimation(kAnimWalk);
  }
}

void BrinePlayer::Run() {
  PlayRunningSound();
  DecreaseDrag();
  if (state == PlayerState::kPlayerIdle || state == PlayerState::kPlayerWalking ||
      state == PlayerState::kPlayerTakingDamage) {
    state = PlayerState::kPlayerRunning;
    PlayAnimation(kAnimRun);
  }
}

void BrinePlayer::BecomeIdle(bool isForcing) {
  // Being hurt counts as something to leave even without forcing, so an idle stick can end the
  // hurt animation before its timer does. A bite ends only when forced, and death not at all.
  const bool isLeavingMovement = IsMoving() || state == PlayerState::kPlayerTakingDamage;
  if (isLeavingMovement || (isForcing && state != PlayerState::kPlayerDead)) {
    state = PlayerState::kPlayerIdle;
    PlayAnimation(kAnimIdle);
  }
  StopRunningSound();
  IncreaseDrag();
}

void BrinePlayer::IncreaseDrag() {
  if (myRigidBody) myRigidBody->SetDrag(kIdleDrag);
}

void BrinePlayer::DecreaseDrag() {
  if (myRigidBody) myRigidBody->SetDrag(kMovingDrag);
}

// Unlocks Move and then has the enemy generator called, so enemies are requested only once the
// orca can be steered. Without a GameController the orca still gets its controls.
void BrinePlayer::CameraRotationComplete() {
  isCameraRotationComplete = true;
  if (GameController* controller = GameController::SharedController()) {
    controller->CallEnemyGenerator();
  }
}

void BrinePlayer::SetWaterYPos() { targetYPos = waterModelYPos; }

void BrinePlayer::SetTerrainYPos() { targetYPos = terrainModelYPos; }

void BrinePlayer::Update() {
  const float dt = engine::Time::deltaTime();
  if (IsMoving()) {
    // The turn is scaled by the frame time here; the forward part, movingVec.y, is left to
    // DoPhysics on the physics step.
    myTransform->Rotate(Vector3(0.0f, movingVec.x * dt * kTurnFactor, 0.0f));
  }
  // Precedes Look so that the direction to an enemy is measured from a position inside the limits.
  ClampToLimits();
  // Adds up until the next water or terrain contact sets it to 0; DoPhysics compares the sum with
  // kAirTimeThreshold.
  if (!isGrounded) inAirTime += dt;
  CheckForEnemies();
  Look(dt);
  RotateOnSlope(dt);
  SurfaceRules::KeepMinimumHeight(myTransform);
  SurfaceRules::EaseModelHeight(model, targetYPos, kModelEasing, dt);
}

void BrinePlayer::ClampToLimits() {
  Vector3 position = myTransform->position();
  const Vector3 before = position;
  if (position.x > xUpLimit) {
    position.x = xUpLimit;
  } else if (position.x < xDownLimit) {
    position.x = xDownLimit;
  }
  if (position.z > zUpLimit) {
    position.z = zUpLimit;
  } else if (position.z < zDownLimit) {
    position.z = zDownLimit;
  }
  // Exact comparison: only a real clamp may write, a write re-syncs the body with the physics.
  if (position.x != before.x || position.z != before.z) myTransform->SetPosition(position);
}

void BrinePlayer::Look(float dt) {
  // While walking or running the stick alone decides the heading, so turning towards an enemy
  // waits for a state in which the orca is not steered.
  if (state != PlayerState::kPlayerIdle && state != PlayerState::kPlayerAttacking &&
      state != PlayerState::kPlayerTakingDamage) {
    return;
  }
  Enemy* enemy = rotationTargetEnemy.get();
  if (!enemy) return;
  const Vector3 toEnemy = enemy->transform()->position() - myTransform->position();
  // A creature at the orca's own position gives no direction to face.
  if (toEnemy.sqrMagnitude() == 0.0f) return;
  const Vector3 lookAngles = Quaternion::LookRotation(toEnemy).eulerAngles();
  const Vector3 current = myTransform->eulerAngles();
  // Only the yaw comes from the enemy's direction. Keeping the current pitch and roll preserves
  // the slope tilt and stops the orca from tipping towards an enemy above or below it.
  const Quaternion goal = Quaternion::Euler(current.x, lookAngles.y, current.z);
  myTransform->SetRotation(Quaternion::Slerp(myTransform->rotation(), goal, kFacingEasing * dt));
}

void BrinePlayer::RotateOnSlope(float dt) {
  if (const engine::Collider* collider = GetComponent<engine::Collider>()) {
    kSlopeRule.Apply(myTransform, *collider, &ground_, dt);
  }
}

void BrinePlayer::FixedUpdate() { DoPhysics(); }

void BrinePlayer::DoPhysics() {
  // Outside the moving states the body keeps its own velocity and slows through drag, which is
  // what lets a bite glide on.
  if (!IsMoving() || !myRigidBody) return;
  Vector3 velocity = myTransform->forward() * movingVec.y;
  if (inAirTime > kAirTimeThreshold) {
    velocity.y = -std::fabs(kFallFactor * myRigidBody->velocity().z);
  }
  myRigidBody->SetVelocity(velocity);
}

void BrinePlayer::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject;
  if (!IsContactTag(other)) return;
  inAirTime = 0.0f;
  isGrounded = true;
  if (other->CompareTag("Water")) {
    // Set before PlayRunningSound, which stays silent unless isInWater is true. In the other
    // order, an orca swimming in from land would get no sound from this contact.
    isInWater = true;
    targetYPos = waterModelYPos;
    if (IsMoving()) PlayRunningSound();
  } else {
    isInWater = false;
    targetYPos = terrainModelYPos;
    if (IsMoving()) StopRunningSound();
  }
}

void BrinePlayer::OnCollisionExit(const engine::Collision& collision) {
  // The surface flag and target height stay as they were, so the model keeps the height of the
  // last surface until a new contact.
  if (IsContactTag(collision.gameObject)) isGrounded = false;
}

// Points a clone's references at the clone's own counterparts. A new reference field belongs in
// this list too, or the copy could go on using the original's object.
void BrinePlayer::RemapReferences(const engine::CloneMap& map) {
  model = map.Remap(model);
  for (engine::Ref<FamilyMember>& member : familyMembers) member = map.Remap(member);
  rotationTargetEnemy = map.Remap(rotationTargetEnemy);
  attackSource = map.Remap(attackSource);
  runningSource = map.Remap(runningSource);
  myTransform = map.Remap(myTransform);
  myRigidBody = map.Remap(myRigidBody);
}

void BrinePlayer::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("model", model);
  fields.Require("startingClip", startingClip);
  fields.Require("attackingClip", attackingClip);
  fields.Require("runningClip", runningClip);
  fields.Require("deathClip", deathClip);
  // A smaller family is allowed; an empty entry, or one past the help directions, is a member
  // the orca could never call.
  const bool isEveryMemberCallable = familyMembers.size() <= kHelpDirections.size() &&
                                     std::all_of(familyMembers.begin(), familyMembers.end(),
                                                 [](const auto& member) { return member.get() != nullptr; });
  // An empty family passes, because all_of is true for an empty range. Five members fail, as there
  // are only four help directions.
  fields.RequireThat("familyMembers", isEveryMemberCallable);
}

// Searches around the centre of the swimmer's bounds, not the transform's position. Colliders
// whose own object has no Enemy are skipped. Dead enemies are still included, so callers that care
// filter them out. The raw pointers are meant for use at once, not for keeping.
std::vector<Enemy*> BrinePlayer::EnemiesWithin(float radius) const {
  std::vector<Enemy*> found;
  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(SwimmerBounds::Of(*this).center, radius, enemyLayer)) {
    if (Enemy* enemy = collider->gameObject()->GetComponent<Enemy>()) found.push_back(enemy);
  }
  return found;
}

// Uses the same reach and the same dead test as Attack, so both agree on what can be bitten. It
// does not check whether the current state permits a bite.
bool BrinePlayer::HasBiteTarget() const {
  if (state == PlayerState::kPlayerDead) return false;
  for (const Enemy* enemy : EnemiesWithin(kBiteReach)) {
    if (enemy->State() != Constants::EnemyState::kEnemyDead) return true;
  }
  return false;
}

void BrinePlayer::CheckForEnemies() {
  if (state == PlayerState::kPlayerDead) return;
  for (Enemy* enemy : EnemiesWithin(sphereRadius)) {
    // Mates are passed over entirely: they are neither provoked nor marked as not safe. Others
    // lose their safe mark on each pass, even when they cannot be provoked.
    if (enemy->extra == Constants::ExtraType::kExtraMate) continue;
    if (enemy->CanProvoke()) enemy->Provoked(false);
    enemy->SetIsSafe(false);
  }
}

void BrinePlayer::Attack() {
  // The type is read before SetPlayerAttackType runs, so this bite uses the earlier value. Both
  // calls come before the state test, so a refused bite makes them too.
  const int32_t attackType = Controller::GetPlayerAttackType();
  Controller::SetPlayerAttackType();
  if (state != PlayerState::kPlayerIdle && !IsMoving() &&
      state != PlayerState::kPlayerTakingDamage) {
    return;
  }
  state = PlayerState::kPlayerAttacking;
  const float length = PlayAnimation(attackType == 1 ? kAnimBiteOne : kAnimBiteTwo);
  // A speed that is not positive would make the bite endless and leave the orca stuck biting.
  const float animSpeed = attackAnimSpeed > 0.0f ? attackAnimSpeed : 1.0f;
  // A 1.2 s clip at speed 2 lasts 0.6 s; at speed 0 the fallback of 1 gives 1.2 s.
  const float duration = length / animSpeed;

  StopRunningSound();
  IncreaseDrag();
  // The orca glides on at half speed. DoPhysics no longer overwrites the velocity once the state
  // is attacking, and the raised drag then slows it.
  if (myRigidBody) myRigidBody->SetVelocity(myRigidBody->velocity() / 2.0f);
  // Forcing is needed because an unforced BecomeIdle does not leave the attacking state, and the
  // orca would stay in it.
  StartCoroutine("GoToIdle", GoToIdle(duration, true));

  bool hasBitten = false;
  GameController* controller = GameController::SharedController();
  for (Enemy* enemy : EnemiesWithin(kBiteReach)) {
    if (enemy->State() == Constants::EnemyState::kEnemyDead) continue;
    // Damage lands as the bite begins, without waiting for the animation. hasBitten gathers the
    // hits so that the sound plays once for several enemies and not at all for a miss.
    const bool isKill = enemy->ApplyDamage(damageValue);
    hasBitten = true;
    if (controller != nullptr) controller->ReportBiteLanded(*enemy, isKill);
  }
  if (hasBitten && attackSource) attackSource->Play();
}

// The parameters are taken by value, so they survive the suspension. The state is tested after the
// wait because the orca may have died meanwhile.
engine::Coroutine BrinePlayer::GoToIdle(float delay, bool isForcing) {
  co_await engine::WaitForSeconds{delay};
  if (state != PlayerState::kPlayerDead) BecomeIdle(isForcing);
}

// Runs under its own coroutine name, so TakeDamage can stop an earlier hurt timer without touching
// the timer of a bite.
engine::Coroutine BrinePlayer::GoToIdleForced(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (state != PlayerState::kPlayerDead) BecomeIdle(true);
}

// Wider than TakeDamage, which plays its reaction only from idle: a moving or biting orca answers
// true here but shows no hurt animation.
bool BrinePlayer::CanTakeDamage() const { return state != PlayerState::kPlayerDead; }

void BrinePlayer::TakeDamage() {
  if (state != PlayerState::kPlayerIdle) return;
  state = PlayerState::kPlayerTakingDamage;
  const float length = PlayAnimation(kAnimDamage);
  StopRunningSound();
  IncreaseDrag();
  // An idle stick can end a hurt early and leave its timer running. If a second hurt follows, that
  // old timer would cut the new animation short.
  StopCoroutine("GoToIdleForced");
  StartCoroutine("GoToIdleForced", GoToIdleForced(length + kDamageExtraTime));
}

// A repeated call does not restart the death animation, but the rest runs again, including the
// sound.
void BrinePlayer::Die() {
  if (state != PlayerState::kPlayerDead) {
    state = PlayerState::kPlayerDead;
    PlayAnimation(kAnimDeath);
  }
  if (myRigidBody) myRigidBody->SetVelocity(Vector3::zero);
  StopRunningSound();
  IncreaseDrag();
  PlayOnce(deathClip, kDeathSoundVolume);
  // Clearing a pending call first leaves one send-back, counted from the latest call.
  CancelInvoke(kSendBackFamilyMembers);
  Invoke(kSendBackFamilyMembers, kSendBackDelay);
}

void BrinePlayer::SendBackFamilyMembers() {
  for (FamilyMember* member : familyMembers) {
    if (member) member->BecomeIdle(true);
  }
}

Constants::HelpState BrinePlayer::CallFamilyMembers() {
  if (state == PlayerState::kPlayerDead) return Constants::HelpState::kHelpNoEnemy;

  Enemy* target = nullptr;
  float nearest = 0.0f;
  const Vector3 here = transform()->position();
  for (Enemy* enemy : EnemiesWithin(sphereRadius)) {
    if (enemy->State() == Constants::EnemyState::kEnemyDead || !enemy->IsVisible()) continue;
    const float distance = Vector3::Distance(enemy->transform()->position(), here);
    // The first candidate is taken whatever its distance, since nearest starts at 0 without
    // meaning. With distances 5, 3 and 4 the target moves from the first to the second and stays
    // there.
    if (!target || distance < nearest) {
      target = enemy;
      nearest = distance;
    }
  }
  if (!target) return Constants::HelpState::kHelpNoEnemy;

  int refusals = 0;
  bool isAnyHelping = false;
  // Runs over the four directions, not the members, so refusals can reach four with a smaller
  // family: two members who both refuse plus two empty places give kHelpNoFamily.
  for (size_t i = 0; i < kHelpDirections.size(); ++i) {
    FamilyMember* member = i < familyMembers.size() ? familyMembers[i].get() : nullptr;
    // A member missing from the scene cannot come: it counts as a refusal.
    if (!member || !member->Help(1.0f, kHelpDirections[i], target->transform())) ++refusals;
    if (member && member->IsHelping()) isAnyHelping = true;
  }
  // Checked before the refusals, because a member already helping may refuse the new request and
  // help is still on its way.
  if (isAnyHelping) return Constants::HelpState::kHelpOn;
  return refusals == static_cast<int>(kHelpDirections.size()) ? Constants::HelpState::kHelpNoFamily
                                                              : Constants::HelpState::kHelpOn;
}

// The first enemy to ask keeps the orca's gaze. Later requests get false, even from that same
// enemy, until StopLookAt frees the place or the reference no longer holds an enemy.
bool BrinePlayer::MakeLookAt(Enemy* enemy) {
  if (rotationTargetEnemy) return false;
  rotationTargetEnemy = enemy;
  return true;
}

void BrinePlayer::StopLookAt(Enemy* enemy) {
  // Only the enemy being looked at can release the gaze, so one that was turned down cannot end
  // another's turn.
  if (rotationTargetEnemy.get() == enemy) rotationTargetEnemy.reset();
}

engine::Animation* BrinePlayer::ModelAnimation() const {
  return model ? model->GetComponent<engine::Animation>() : nullptr;
}

void BrinePlayer::GetAllAnimations() {
  SwimmerAnimation::CollectClipNames(ModelAnimation(), &animations);
  // A short list is logged, not refused; PlayAnimation deals with an index that has no clip.
  if (animations.size() <= static_cast<size_t>(kAnimDeath)) {
    engine::Log::Write("BrinePlayer: the model holds " + std::to_string(animations.size()) +
                       " animations, 7 expected (idle, walk, run, two bites, damage, death)");
  }
}

// Returns the clip length that Attack and TakeDamage build their timers on.
float BrinePlayer::PlayAnimation(int index) {
  engine::Animation* animation = ModelAnimation();
  const std::string* clipName = SwimmerAnimation::ClipAt(animations, index);
  if (!animation || !clipName) {
    engine::Log::Write("BrinePlayer: no animation " + std::to_string(index) + " to play");
    // A zero length still lets the timed returns to idle run.
    return 0.0f;
  }
  return SwimmerAnimation::CrossFade(animation, *clipName, SwimmerAnimation::Replay::kRestart);
}

// Adds a new component on each call, so the caller has to keep the source, as SetupAudioSources
// does, or arrange its removal, as PlayOnce does.
engine::AudioSource* BrinePlayer::GetAudioSource(const engine::AudioClipPtr& clip, float volume,
                                                 bool loop) {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  source->loop = loop;
  source->rolloffMode = engine::AudioRolloffMode::kLinear;
  source->volume = volume;
  return source;
}

void BrinePlayer::SetupAudioSources() {
  attackSource = GetAudioSource(attackingClip, kAttackSourceVolume, false);
  runningSource = GetAudioSource(runningClip, kRunningSourceVolume, true);
}

void BrinePlayer::PlayRunningSound() {
  // Called again and again while moving, so the isPlaying test keeps the loop from starting over
  // each time.
  if (runningSource && !runningSource->isPlaying() && isInWater) runningSource->Play();
}

void BrinePlayer::StopRunningSound() {
  if (runningSource && runningSource->isPlaying()) runningSource->Stop();
}

void BrinePlayer::PlayOnce(const engine::AudioClipPtr& clip, float volume) {
  // Besides skipping the sound, this protects the clip->length() call below from a null clip.
  if (!clip) return;
  engine::AudioSource* source = GetAudioSource(clip, volume, false);
  source->Play();
  // Removal is delayed by the clip's length, so the source lasts for the sound and one-off sources
  // do not pile up on the object.
  engine::Object::Destroy(source, clip->length());
}

engine::Coroutine BrinePlayer::PlayStartingSound() {
  co_await engine::WaitForSeconds{kStartingSoundDelay};
  // With no startingClip, PlayOnce returns at once and the wait ends in silence.
  PlayOnce(startingClip, kStartingSoundVolume);
}

}  // namespace brine
