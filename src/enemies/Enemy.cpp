/*
 * Runs a sea creature's life as a state machine whose state decides movement, clips, bites and
 * removal. Reset comes before Init: it restores health and flags and looks up the body and
 * renderer, while Init places the creature and starts its removal checks. Update handles attacks,
 * slope tilt and air time, FixedUpdate steers the body, and named timers drive bites, idle clips
 * and clean-up. Damage runs from ApplyDamage through Die to UpdateStats, and Remove takes only
 * dead creatures. Changes to state, isGrounded or inAirTime must end in RefreshHookIdleness, or a
 * sleeping hook stays asleep.
 */
#include "enemies/Enemy.h"

#include <cmath>
#include <cstdlib>

#include "enemies/EnergyBar.h"
#include "gamedata/BrinePlayerPrefs.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/SlopeRule.h"
#include "gameplay/SwimmerAnimation.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rendering/Renderer.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;
using EnemyState = Constants::EnemyState;

// Ties an exact object name to the progress call made when that creature is killed.
struct BossMark {
  const char* objectName;
  void (*unlock)();
};

// The big creatures by their exact object names; the marks are not all of the same kind.
constexpr BossMark kBossMarks[] = {
    {"dolphin_Big", &Controller::UnlockOrcaBoss},
    {"SEAGULLBig", &Controller::UnlockSeaGullBoss},
    {"stingray_Big", &Controller::UnlockStingRayBoss},
    {"shark_Big", &Controller::UnlockDolphinBoss},
    {"octopus_Big", &Controller::UnlockSharkBoss},
    {"turtle_anim_fbxBig", &Controller::UnlockOctoBoss},
};

// Creatures tilt on "Terrain" only, on the default ray layers.
const SlopeRule kSlopeRule{engine::Physics::DefaultRaycastLayers, false, Enemy::kSlopeFactor};

bool IsRunningOrAttacking(EnemyState state) {
  return state == EnemyState::kEnemyRunning || state == EnemyState::kEnemyAttacking;
}

bool IsIdleOrFree(EnemyState state) {
  return state == EnemyState::kEnemyFree || state == EnemyState::kEnemyIdle;
}

}  // namespace

// Timers and messages reach methods by these strings, so each method scheduled by name below has
// to be registered here.
Enemy::Enemy() {
  RegisterMethod(kCheckForRemoval, &Enemy::CheckForRemoval);
  RegisterMethod(kDecreasePlayerHealth, &Enemy::DecreasePlayerHealth);
  RegisterMethod(kContinueIdleAnimation, &Enemy::ContinueIdleAnimation);
  RegisterMethod(kRepeatIdleAnimation, &Enemy::RepeatIdleAnimation);
  RegisterMethod(kHideRenderer, &Enemy::HideRenderer);
  RegisterMethod(kProvoked, &Enemy::Provoked);
  RegisterMethod(kStop, &Enemy::Stop);
  RegisterMethod(kRemove, &Enemy::Remove);
}

void Enemy::RemapReferences(const engine::CloneMap& map) {
  lineCastEnd = map.Remap(lineCastEnd);
  energyBar = map.Remap(energyBar);
  dieEffect = map.Remap(dieEffect);
  bloodEffect = map.Remap(bloodEffect);
  deathSource = map.Remap(deathSource);
  attackSource = map.Remap(attackSource);
  // Reset looks for a renderer only when this is empty, so a reference left on the template would
  // make IsVisible answer for the template.
  enemyRenderer = map.Remap(enemyRenderer);
  // The template's own body and transform are not the copy's; Reset caches the copy's.
  myRigidbody.reset();
  myTransform.reset();
}

void Enemy::DeclareRequiredFields(engine::RequiredFields& fields) const {
  // The sources and the effects may be absent by design: kinds without a bite have no bite
  // sound, kinds with a death clip no die effect, and nothing shows blood.
  fields.Require("lineCastEnd", lineCastEnd);
  fields.Require("energyBar", energyBar);
}

void Enemy::Start() {
  // Pooled creatures do nothing here; they wait for outside calls to Reset and Init.
  if (!isColliderTriggerEnemy) return;
  Reset();
  Init();
}

void Enemy::Reset() {
  // Comes first: a later cancel would also drop the idle timer that PlayIdleAnimation starts
  // below.
  CancelInvoke();
  PlayerTransform();
  // Set before the idle clip, because PlayIdleAnimation plays only in the free or idle state.
  SetState(EnemyState::kEnemyFree);
  PlayIdleAnimation();

  shouldStop = false;
  isGrounded = true;
  health = maxHealth;
  inAirTime = 0.0f;
  RefreshHookIdleness();
  // Undoes the trigger that Die sets when the creature goes out with a die effect.
  if (engine::Collider* collider = MainCollider()) collider->SetIsTrigger(false);

  myTransform = transform();
  myRigidbody = GetComponent<engine::Rigidbody>();
  if (!enemyRenderer) enemyRenderer = FirstRenderer();
  typeNumber = GameController::GetEnemyTypeNumber(type);

  if (engine::Animation* animation = Anim()) {
    if (engine::AnimationState* running = animation->GetState(runningAnimName)) {
      running->speed = runAnimSpeed;
    }
  }
  // Lifts the full freeze that Stop or Die may have left on the body.
  if (myRigidbody) myRigidbody->SetConstraints(RigidbodyConstraints::kFreezeRotation);

  engine::Collider* collider = MainCollider();
  const float extent = collider ? collider->bounds().extents.y : 0.0f;
  // Extent is half the collider's height. With a collider 4 high it is 2: a normal creature gets
  // -1, below the centre, and a small one with multiplier 3 gets +3, above it.
  lineCastOffset_ =
      isSmall ? extent * 0.5f * static_cast<float>(smallColliderMultiplier) : -extent * 0.5f;
  ShowRendererAgain();
  if (lineCastEnd && collider) {
    const Vector3 end = lineCastEnd->position();
    // The marker gets the height at which CheckInFront starts its line, so the check runs level.
    // Its x and z stay as placed.
    lineCastEnd->SetPosition(Vector3(end.x, collider->bounds().center.y + lineCastOffset_, end.z));
  }
  if (!isColliderTriggerEnemy) gameObject()->SetActive(false);
}

void Enemy::Init() {
  isSafe = true;
  transform()->SetRotation(Quaternion::identity);
  gameObject()->SetTag(GameController::GetEnemyTag(type));
  SetState(EnemyState::kEnemyIdle);
  // Reset has just filled health, so the bar starts full; green also clears the red of an earlier
  // life.
  if (energyBar) energyBar->Show(maxHealth, health, engine::Color::green);

  if (!isColliderTriggerEnemy) {
    engine::RaycastHit hit;
    const bool isHit = engine::Physics::Raycast(transform()->position(), Vector3::down, &hit);
    const engine::GameObject* ground = isHit && hit.collider ? hit.collider->gameObject() : nullptr;
    // Only a sea gull may settle on land. It sits right on the hit point with its collider at the
    // out-of-water height.
    if (ground && ground->CompareTag("Terrain") && IsSeaGull()) {
      transform()->SetPosition(hit.point);
      SetTerrainYPos();
    } else if (ground && ground->CompareTag("Water")) {
      // A water surface at y 0 puts the creature at y 3.
      transform()->SetPosition(hit.point + Vector3(0.0f, kWaterLandingRaise, 0.0f));
      SetWaterYPos();
    } else {
      // Land (for anything but a sea gull) or nothing below: no place to live here.
      Die(false);
      // Remove ignores anything not dead, so Die has to come first. Passing false there skips the
      // death sound and the boss mark, and no reward is paid since UpdateStats is not called.
      Remove();
    }
  }
  // Handed back already: a removal check on the free creature could kill it again beyond the
  // bounds and lose it from the pool for good.
  const bool isHandedBack = state == EnemyState::kEnemyFree;

  SetNormalColliderHeight();
  isGrounded = true;
  RefreshHookIdleness();
  if (canDrown) {
    // Die turns this box into a trigger so the body can sink; a reused creature needs it solid
    // again.
    if (engine::BoxCollider* box = Box()) box->SetIsTrigger(false);
  }
  if (isHandedBack) return;
  // Used as both first delay and interval: a predator is checked after 2, 4, 6 seconds, prey after
  // 5, 10, 15.
  const float period = canAttack ? kPredatorRemovalPeriod : kPreyRemovalPeriod;
  InvokeRepeating(kCheckForRemoval, period, period);
}

bool Enemy::CanProvoke() const {
  return state == EnemyState::kEnemyIdle && !isColliderTriggerEnemy;
}

// Unforced, only an idle creature starts to run. Forced, any state but dead will do, which is how
// an attacking trigger creature returns to the chase.
void Enemy::Provoked(bool isForced) {
  const bool canAct =
      state == EnemyState::kEnemyIdle || (isForced && state != EnemyState::kEnemyDead);
  if (!canAct) return;
  if (canAttack) {
    // Only a starting value: the next physics step aims a predator at the player.
    targetDir = transform()->forward();
  } else if (engine::Transform* player = PlayerTransform()) {
    // Prey bolt off the way the orca is heading, then turn away from it.
    targetDir = player->forward();
  }
  SetState(EnemyState::kEnemyRunning);
  // A pending RepeatIdleAnimation may still fire, but PlayIdleAnimation returns at once while the
  // creature runs.
  CancelInvoke(kContinueIdleAnimation);
  CrossFade(runningAnimName);
  SetFlyingColliderHeight();
}

void Enemy::Update() {
  // Taken before CheckForAttack can change the state. A creature that starts attacking in this
  // frame is not tilted, while one that just calmed down is tilted once more.
  const EnemyState stateAtStart = state;
  if (IsPredatorInPlay()) CheckForAttack();
  const bool wasMoving = stateAtStart == EnemyState::kEnemyRunning ||
                         stateAtStart == EnemyState::kEnemyAttacking ||
                         stateAtStart == EnemyState::kEnemyChangingDirection;
  GameController* controller = GameController::SharedController();
  if (wasMoving && state != EnemyState::kEnemyAttacking && controller &&
      controller->CanInteract()) {
    RotateOnSlope();
  }
  // Counts on while airborne; the refresh below then wakes FixedUpdate once an idle creature
  // passes the limit.
  if (!isGrounded) inAirTime += engine::Time::deltaTime();
  // A hook joins its list awake (start, activation): with nothing to do it idles after one call.
  RefreshHookIdleness();
}

void Enemy::FixedUpdate() {
  DoPhysics();
  RefreshHookIdleness();
}

void Enemy::SetState(EnemyState next) {
  state = next;
  RefreshHookIdleness();
}

// Most of a crowd idles: grounded and calm, its Update does nothing, and its FixedUpdate does
// nothing unless it moves, falls or drowns. Both are skipped in place until one of the fields
// they read changes, each write of which ends here.
void Enemy::RefreshHookIdleness() {
  const bool isMoving = state == EnemyState::kEnemyRunning ||
                        state == EnemyState::kEnemyAttacking ||
                        state == EnemyState::kEnemyChangingDirection;
  // An airborne creature keeps Update awake even when calm, because Update is what advances
  // inAirTime.
  SetHookIdle(engine::FrameHook::kUpdate, !isMoving && isGrounded);
  bool isPhysicsIdle = true;
  // Must match the cases in DoPhysics: a state that gains work there needs its hook woken here, or
  // the work never runs.
  switch (state) {
    case EnemyState::kEnemyRunning:
      isPhysicsIdle = false;
      break;
    case EnemyState::kEnemyIdle:
      isPhysicsIdle = inAirTime <= kAirTimeLimit;
      break;
    case EnemyState::kEnemyDead:
      isPhysicsIdle = !canDrown;
      break;
    default:
      break;
  }
  SetHookIdle(engine::FrameHook::kFixedUpdate, isPhysicsIdle);
}

bool Enemy::IsPredatorInPlay() const { return canAttack && IsRunningOrAttacking(state); }

// One physics step. Running steers and sets the velocity, idle only falls, and a dead drowner
// sinks.
void Enemy::DoPhysics() {
  const float dt = engine::Time::fixedDeltaTime();
  switch (state) {
    case EnemyState::kEnemyRunning: {
      engine::Rigidbody* body = Body();
      if (canAttack) {
        if (engine::Transform* player = PlayerTransform()) {
          targetDir = (player->position() - transform()->position()).normalized();
          // Keeps the chase level. An offset of (3, 4, 0) normalises to (0.6, 0.8, 0) and becomes
          // (0.6, 0, 0).
          targetDir.y = 0.0f;
        }
      } else {
        ComputeFleeDirection();
      }
      if (!shouldStop) {
        // Turns by a share of the remaining angle: at a step of 0.02 s that is 2 × 0.02, or 4% per
        // step.
        transform()->SetForward(
            Vector3::Slerp(transform()->forward(), targetDir, kTurnFactor * dt));
        // The step length is part of the speed: speed 500 at a 0.02 s step gives 10 units per
        // second, and a different step changes how fast every creature swims.
        if (body) body->SetVelocity(transform()->forward() * static_cast<float>(speed) * dt);
      } else {
        // A stopped creature loses a share of its velocity each step: 10 × 0.02 takes 20%, leaving
        // 80%.
        if (body)
          body->SetVelocity(Vector3::Lerp(body->velocity(), Vector3::zero,
                                          kBrakeFactor * engine::Time::fixedDeltaTime()));
        const std::string& heldClip =
            canAttack ? attackAnimName : (idleAnimName.empty() ? std::string() : idleAnimName[0]);
        engine::Animation* animation = Anim();
        // CrossFade restarts the clip, so without the IsPlaying test the clip would begin again at
        // every step.
        if (animation && !heldClip.empty() && !animation->IsPlaying(heldClip)) {
          CrossFade(heldClip);
        }
      }
      // Comes after steering, because it overwrites the velocity just set.
      ApplyFallRule();
      break;
    }
    case EnemyState::kEnemyIdle:
      ApplyFallRule();
      break;
    case EnemyState::kEnemyDead:
      if (!canDrown) break;
      // Set anew each step, so the body sinks at a steady 10 whatever else acts on it.
      if (engine::Rigidbody* body = Body()) body->SetVelocity(Vector3(0.0f, -kDrownSpeed, 0.0f));
      break;
    default:
      // Free, attacking and changing direction keep whatever the body has.
      break;
  }
}

void Enemy::ApplyFallRule() {
  // Contact lost for up to half a second, as on a small hop, does not count as falling.
  if (inAirTime <= kAirTimeLimit) return;
  engine::Rigidbody* body = Body();
  if (!body) return;
  const Vector3 v = body->velocity();
  if (state == EnemyState::kEnemyRunning) {
    // The sink rate follows the forward (z) speed, so a fast swimmer drops as fast as it goes.
    body->SetVelocity(Vector3(v.x, -std::fabs(v.z), v.z));
  } else {
    // An idle creature drops straight down; its sideways motion is discarded.
    body->SetVelocity(Vector3(0.0f, -kFallSpeed, 0.0f));
  }
}

void Enemy::ComputeFleeDirection() {
  engine::Transform* player = PlayerTransform();
  if (!player) return;
  engine::Transform* self = transform();
  const Vector3 n = (self->position() - player->position()).normalized();
  // Measured on the unit vector, so it scales with distance: 50 units away, a height difference of
  // up to 1 counts as level.
  if (n.y <= kLevelTolerance && n.y >= -kLevelTolerance) return;
  const Vector3 f = self->InverseTransformDirection(self->forward());
  // A player on the left (negative local x) gives +0.4, so the creature veers right; on the right
  // or dead ahead it veers left. Against a forward part near 1 that is about 22 degrees, taken
  // afresh from the new heading at each step, so the path keeps curving.
  const float side =
      self->InverseTransformPoint(player->position()).x < 0.0f ? kFleeSide : -kFleeSide;
  targetDir = self->TransformDirection(Vector3(side, f.y, f.z));
}

void Enemy::CheckForAttack() {
  engine::Transform* player = PlayerTransform();
  // Needed because DistanceToPlayer returns 0 without a player, which would read as within reach.
  if (!player) return;
  const float d = DistanceToPlayer();
  const float r = distanceCheckValue;
  // Start and end of an attack are set apart so it does not flicker at the edge. With a reach of
  // 10 it begins at 10 or less and ends at 20 or more; in between the state is kept.
  if (d <= r) {
    if (state != EnemyState::kEnemyAttacking) StartAttacking();
    targetDir = (player->position() - transform()->position()).normalized();
    transform()->SetForward(
        Vector3::Slerp(transform()->forward(), targetDir, kTurnFactor * engine::Time::deltaTime()));
  } else if (d >= 2.0f * r && state == EnemyState::kEnemyAttacking) {
    CancelInvoke(kDecreasePlayerHealth);
    // A trigger creature takes up the chase again, a pooled one calms down.
    if (isColliderTriggerEnemy) {
      Provoked(true);
    } else {
      BecomeSafe();
    }
  }
}

void Enemy::StartAttacking() {
  SetState(EnemyState::kEnemyAttacking);
  if (engine::Animation* animation = Anim()) {
    if (engine::AnimationState* attack = animation->GetState(attackAnimName)) {
      attack->speed = attackAnimSpeed;
    }
  }
  CancelInvoke(kContinueIdleAnimation);
  CrossFade(attackAnimName);
  SetNormalColliderHeight();
  // Clears an earlier bite timer so that two never run side by side and double the bites.
  CancelInvoke(kDecreasePlayerHealth);
  LookRequest();
  // Two bites per clip length: a 1.6 s clip bites every 0.8 s, the first one 0.8 s in.
  float period = ClipLength(attackAnimName) * 0.5f;
  if (period <= 0.0f) {
    engine::Log::Write("Enemy - '" + name() + "' has no attack clip '" + attackAnimName +
                       "'; it bites every " + std::to_string(kFallbackBitePeriod) + " s");
    period = kFallbackBitePeriod;
  }
  InvokeRepeating(kDecreasePlayerHealth, period, period);
  FreezeRotationUnlessSeaGull();
  if (attackSource) attackSource->Play();
}

// Asks the player to face this creature. BecomeSafe and Die end the request with StopLookAt.
void Enemy::LookRequest() {
  if (BrinePlayer* player = Player()) player->MakeLookAt(this);
  FreezeRotationUnlessSeaGull();
}

void Enemy::FreezeRotationUnlessSeaGull() {
  if (IsSeaGull()) return;
  if (engine::Rigidbody* body = Body()) body->SetConstraints(RigidbodyConstraints::kFreezeRotation);
}

// Runs on the bite timer and checks everything again, since the player may have moved off or
// become immune since the last bite.
void Enemy::DecreasePlayerHealth() {
  BrinePlayer* player = Player();
  const bool canTakeDamage = player && player->CanTakeDamage();
  if (state == EnemyState::kEnemyAttacking && canTakeDamage &&
      DistanceToPlayer() <= distanceCheckValue) {
    if (GameController* controller = GameController::SharedController()) {
      // Integer division drops the half: a damageValue of 15 costs 7, and 1 costs nothing.
      controller->ApplyPlayerDamage(damageValue / 2);
    }
    player->TakeDamage();
    LookRequest();
  } else if (!canTakeDamage) {
    BecomeSafe();
  } else if (!shouldStop) {
    // The player can be hurt but this bite cannot land. A creature told to stop skips this branch
    // and keeps its state.
    BecomeSafe();
    // BecomeSafe has just made it idle; a trigger creature runs on from there instead of resting.
    if (isColliderTriggerEnemy) Provoked(true);
  }
}

void Enemy::BecomeSafe() {
  // Keeps a dead creature dead, and leaves idle, free and turning ones alone.
  if (!IsRunningOrAttacking(state)) return;
  // Has to precede PlayIdleAnimation, which refuses to play in a running or attacking state.
  SetState(EnemyState::kEnemyIdle);
  isSafe = true;
  FreezeRotationUnlessSeaGull();
  PlayIdleAnimation();
  if (BrinePlayer* player = Player()) player->StopLookAt(this);
}

void Enemy::CheckForRemoval() {
  // The body watcher only hears a body leave the view; one that died unseen (or beyond the
  // bounds, out of sight) would stay dead and out of the pool for the rest of the run.
  if (IsUnseenPooledBody()) {
    Remove();
    return;
  }
  if (!isSafe && !isColliderTriggerEnemy) {
    const float limit = canAttack ? kPredatorCalmDistance : kPreyCalmDistance;
    // The player is tested first because the distance reads 0 without one.
    if (PlayerTransform() && DistanceToPlayer() > limit) BecomeSafe();
  }
  GameController* controller = GameController::SharedController();
  if (!controller) return;
  const Vector3 position = transform()->position();
  // Only the upper bounds: the sea's far edges, where the islands' height field ends.
  if (position.x > controller->maxTerrainXPos || position.z > controller->maxTerrainZPos) {
    // Only kills it, with no reward; the body goes back at a later check, once out of view.
    Die(false);
  }
}

void Enemy::RotateOnSlope() {
  if (const engine::Collider* collider = MainCollider()) {
    kSlopeRule.Apply(transform(), *collider, &ground_, engine::Time::deltaTime());
  }
}

// Health 80 hit for 50 leaves 30, under 36, so the bar turns red; a further 30 makes 0 and kills.
bool Enemy::ApplyDamage(int32_t playerDamage) {
  // Also keeps a kill from being paid twice when more hits land on the body.
  if (state == EnemyState::kEnemyDead) return false;
  health -= playerDamage;
  if (energyBar) energyBar->SetValue(health);
  if (health < 1) {
    // The boss mark, the kill counter, the meat and its total land together.
    BrinePlayerPrefs::Transaction([this] {
      Die(true);
      UpdateStats();
    });
    return true;
  }
  if (health < kLowHealth && energyBar && !(energyBar->barColor == engine::Color::red)) {
    energyBar->SetColor(engine::Color::red);
  }
  return false;
}

// Shared by real kills and silent discards. Only a kill passes true, which adds the death sound
// and the boss mark; the reward is left to ApplyDamage.
void Enemy::Die(bool shouldPlaySound) {
  if (energyBar) energyBar->Hide();
  SetState(EnemyState::kEnemyDead);
  engine::Rigidbody* body = Body();
  if (body) {
    body->SetVelocity(Vector3::zero);
    // Flyers fall and drowners sink; everything else stays where it died.
    body->SetConstraints(canFly || canDrown ? RigidbodyConstraints::kFreezeRotation |
                                                  RigidbodyConstraints::kFreezePositionX |
                                                  RigidbodyConstraints::kFreezePositionZ
                                            : RigidbodyConstraints::kFreezeAll);
  }
  if (shouldPlaySound) {
    if (deathSource) deathSource->Play();
    SetBossMark();
  }

  engine::Animation* animation = Anim();
  // A death clip wins. Without one the die effect plays, the collider stops blocking, and the
  // model is hidden a quarter second later.
  if (animation && !deathAnimName.empty() && animation->clip(deathAnimName)) {
    CancelInvoke(kContinueIdleAnimation);
    CrossFade(deathAnimName);
    SetNormalColliderHeight();
  } else if (dieEffect) {
    if (engine::Collider* collider = MainCollider()) collider->SetIsTrigger(true);
    // Switched off and on again so that an effect left active from an earlier death starts over.
    if (dieEffect->activeSelf()) dieEffect->SetActive(false);
    dieEffect->SetActive(true);
    Invoke(kHideRenderer, kDieEffectHideDelay);
  }
  // Tag checks no longer take the body for a living creature; Init puts the tag back.
  gameObject()->SetTag("Untagged");
  if (canDrown) {
    // As a trigger the box no longer rests on the ground, so the body can sink through it.
    if (engine::BoxCollider* box = Box()) box->SetIsTrigger(true);
  }
  if (BrinePlayer* player = Player()) player->StopLookAt(this);
}

void Enemy::SetBossMark() {
  for (const BossMark& mark : kBossMarks) {
    // The whole name must match, so a creature whose object name differs in any way leaves no
    // mark.
    if (name() != mark.objectName) continue;
    mark.unlock();
    if (GameController* controller = GameController::SharedController()) {
      controller->ShowBossAlert();
    }
    return;
  }
}

void Enemy::HideRenderer() {
  // Disables only the renderer, so the object and its timers carry on until Remove; Reset shows it
  // again.
  if (engine::Renderer* renderer = FirstRenderer()) renderer->SetEnabled(false);
}

void Enemy::ShowRendererAgain() {
  engine::Renderer* renderer = FirstRenderer();
  if (renderer && !renderer->enabled()) renderer->SetEnabled(true);
}

// Pays the same reward into stored progress and the current run. It relies on typeNumber, which
// Reset looks up from the type.
void Enemy::UpdateStats() {
  Controller::UpdateKills(typeNumber, 1);
  Controller::UpdateCurrency(rewardValue);
  if (GameController* controller = GameController::SharedController()) {
    controller->UpdateData(rewardValue, type, extra);
    controller->ReportCreatureKilled(*this, rewardValue);
  }
}

void Enemy::Remove() {
  // Guards the pool: a living creature cannot be handed back by a stray call.
  if (state != EnemyState::kEnemyDead) return;
  // Trigger creatures were never counted by the spawner, so they are only switched off.
  if (!isColliderTriggerEnemy) {
    if (GameController* controller = GameController::SharedController()) {
      controller->ReduceEnemies(this);
    }
  }
  gameObject()->SetActive(false);
}

void Enemy::Stop() {
  // Holds until Reset clears the flag; further calls change nothing.
  if (shouldStop) return;
  shouldStop = true;
  if (engine::Rigidbody* body = Body()) body->SetConstraints(RigidbodyConstraints::kFreezeAll);
}

bool Enemy::IsUnseenPooledBody() const {
  return state == EnemyState::kEnemyDead && !isColliderTriggerEnemy && !IsVisible();
}

bool Enemy::IsVisible() const {
  // A creature that was never reset has not cached its renderer yet; its body still tells.
  const engine::Renderer* renderer = enemyRenderer ? enemyRenderer.get() : FirstRenderer();
  return renderer && renderer->isVisible();
}

// Meant to be called every frame, since the turn is scaled by frame time: at 60 frames per second
// about 17 degrees per call. Once the line is clear the creature runs again.
void Enemy::CheckInFront() {
  engine::Collider* collider = MainCollider();
  if (!collider || !lineCastEnd) return;
  const Vector3 start = collider->bounds().center + Vector3(0.0f, lineCastOffset_, 0.0f);
  engine::RaycastHit hit;
  bool isBlocked = false;
  if (engine::Physics::Linecast(start, lineCastEnd->position(), &hit) && hit.collider) {
    engine::GameObject* other = hit.collider->gameObject();
    // The line starts inside the creature's own collider, so a hit on itself must not count as an
    // obstacle.
    isBlocked = other != gameObject() &&
                (other->CompareTag("Player") || other->GetComponent<Enemy>() != nullptr ||
                 other->CompareTag("Terrain"));
  }
  if (isBlocked) {
    SetState(EnemyState::kEnemyChangingDirection);
    transform()->Rotate(Vector3::up, kChangeDirectionTurnSpeed * engine::Time::deltaTime());
  } else if (state == EnemyState::kEnemyChangingDirection) {
    SetState(EnemyState::kEnemyRunning);
  }
}

// With two clips this forms a loop: the first plays for its length, ContinueIdleAnimation plays
// the second, and RepeatIdleAnimation comes back here. With one clip no timer is set.
void Enemy::PlayIdleAnimation() {
  if (!IsIdleOrFree(state) || idleAnimName.empty()) return;
  CrossFade(idleAnimName[0]);
  SetNormalColliderHeight();
  if (idleAnimName.size() >= 2) {
    // Drops a pending step so that a second call does not start another chain beside it.
    CancelInvoke(kContinueIdleAnimation);
    Invoke(kContinueIdleAnimation, ClipLength(idleAnimName[0]));
  }
}

void Enemy::ContinueIdleAnimation() {
  // The loop ends here if the creature has left idle or free while the timer ran.
  if (!IsIdleOrFree(state) || idleAnimName.size() < 2) return;
  CrossFade(idleAnimName[1]);
  SetNormalColliderHeight();
  Invoke(kRepeatIdleAnimation, ClipLength(idleAnimName[1]));
}

void Enemy::SetWaterYPos() {
  if (!canChangeWaterYPos) return;
  if (engine::BoxCollider* box = Box()) {
    const Vector3 c = box->center();
    // Moves only the collider's height, so the model floats higher or lower against the surface.
    box->SetCenter(Vector3(c.x, waterYPos, c.z));
  }
}

void Enemy::SetTerrainYPos() {
  if (!canChangeWaterYPos) return;
  if (engine::BoxCollider* box = Box()) {
    const Vector3 c = box->center();
    box->SetCenter(Vector3(c.x, terrainYPos, c.z));
  }
}

// Used while running; the idle, attack and death clips go back to the normal height.
void Enemy::SetFlyingColliderHeight() {
  if (!canFly) return;
  if (engine::BoxCollider* box = Box()) {
    const Vector3 s = box->size();
    box->SetSize(Vector3(s.x, flyingColliderHeight, s.z));
  }
}

void Enemy::SetNormalColliderHeight() {
  if (!canFly) return;
  if (engine::BoxCollider* box = Box()) {
    const Vector3 s = box->size();
    box->SetSize(Vector3(s.x, normalColliderHeight, s.z));
  }
}

void Enemy::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag("Terrain")) {
    // Clearing the air time ends the fall rule at once, and the next fall counts from zero.
    inAirTime = 0.0f;
    isGrounded = true;
    RefreshHookIdleness();
  } else if (collision.gameObject->CompareTag("Water")) {
    SetWaterYPos();
  }
}

void Enemy::OnCollisionExit(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag("Terrain")) {
    isGrounded = false;
    RefreshHookIdleness();
  } else if (collision.gameObject->CompareTag("Water")) {
    SetTerrainYPos();
  }
}

// Starts the clip over even if it is already playing, so callers that run every step must check
// first.
void Enemy::CrossFade(const std::string& clipName) {
  SwimmerAnimation::CrossFade(Anim(), clipName, SwimmerAnimation::Replay::kRestart);
}

float Enemy::ClipLength(const std::string& clipName) const {
  return SwimmerAnimation::ClipLength(Anim(), clipName);
}

float Enemy::DistanceToPlayer() {
  engine::Transform* player = PlayerTransform();
  // Zero means no player as well as no distance, so callers that compare it test for the player
  // themselves.
  if (!player) return 0.0f;
  return Vector3::Distance(transform()->position(), player->position());
}

BrinePlayer* Enemy::Player() const {
  GameController* controller = GameController::SharedController();
  return controller ? controller->player.get() : nullptr;
}

engine::Transform* Enemy::PlayerTransform() {
  // Looked up again on each call until a player exists, then kept.
  if (!playerTransform) {
    if (BrinePlayer* player = Player()) playerTransform = player->transform();
  }
  return playerTransform.get();
}

engine::Rigidbody* Enemy::Body() const {
  // Before the first Reset nothing is cached, so the body is looked up directly.
  if (myRigidbody) return myRigidbody.get();
  return GetComponent<engine::Rigidbody>();
}

engine::Collider* Enemy::MainCollider() const {
  engine::Collider* kept = mainCollider_.get();
  // The owner test rejects a reference copied from the template, which still points at the
  // template's collider.
  if (kept && kept->gameObject() == gameObject()) return kept;
  engine::Collider* found = GetComponent<engine::Collider>();
  mainCollider_ = found;
  return found;
}

engine::BoxCollider* Enemy::Box() const { return GetComponent<engine::BoxCollider>(); }

engine::Animation* Enemy::Anim() const { return GetComponentInChildren<engine::Animation>(true); }

engine::Renderer* Enemy::FirstRenderer() const {
  return GetComponentInChildren<engine::Renderer>(true);
}

}  // namespace brine
