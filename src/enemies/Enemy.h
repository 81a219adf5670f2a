#pragma once
// A creature of the sea: prey that flees from the orca or a predator that chases and bites it.
// Contract:
// - One component per creature object, beside a Rigidbody, one Collider (a BoxCollider for
//   creatures that fly, drown or change their water height) and audio sources; children carry
//   the model (renderer and Animation), the line-check marker, the die effect and the bar.
// - State machine over EnemyState: Reset makes it free (and, for a pooled creature, inactive);
//   Init activates it idle; Provoked makes it run; predators attack within reach; ApplyDamage
//   kills it at zero health, paying the reward into the run and the progress store; Remove
//   hands a dead pooled creature back to the spawner. A dead pooled body goes back when it leaves
//   the view (EnemyRenderer) or, if no camera sees it, at its next removal check, so kills made
//   out of sight do not drain the pool.
// - Pooled creatures are copied from a template by the spawner and do nothing at creation.
//   Trigger creatures (isColliderTriggerEnemy) are laid out in the scene, reset and woken at
//   their start, and never pooled.
// - Named operations: "CheckForRemoval", "DecreasePlayerHealth" (repeating),
//   "ContinueIdleAnimation", "RepeatIdleAnimation", "HideRenderer" (single). Reset cancels them
//   all; destroying the object does too. Messages "Provoked" (bool) and "Stop" reach the same
//   operations by name.
// - The scene wires the line-check marker and the energy bar (checked when it is built); every
//   other referenced object (clips, sources, effects, the orca) may be missing: the step that
//   needs it is skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "gameplay/GroundProbe.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animation;
class AudioSource;
class BoxCollider;
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace brine {

class BrinePlayer;
class EnergyBar;

class Enemy : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kCheckForRemoval = "CheckForRemoval";
  static constexpr const char* kDecreasePlayerHealth = "DecreasePlayerHealth";
  static constexpr const char* kContinueIdleAnimation = "ContinueIdleAnimation";
  static constexpr const char* kRepeatIdleAnimation = "RepeatIdleAnimation";
  static constexpr const char* kHideRenderer = "HideRenderer";
  static constexpr const char* kProvoked = "Provoked";
  static constexpr const char* kStop = "Stop";
  static constexpr const char* kRemove = "Remove";

  // A bar below this much health turns red.
  static constexpr int32_t kLowHealth = 36;
  // Seconds between removal checks.
  static constexpr float kPredatorRemovalPeriod = 2.0f;
  static constexpr float kPreyRemovalPeriod = 5.0f;
  // Distance from the orca beyond which a sensed creature calms down.
  static constexpr float kPredatorCalmDistance = 30.0f;
  static constexpr float kPreyCalmDistance = 100.0f;
  // Pooled creatures are dropped from this height by the spawner; a water landing is raised.
  static constexpr float kWaterLandingRaise = 3.0f;
  static constexpr float kTurnFactor = 2.0f;
  static constexpr float kBrakeFactor = 10.0f;
  static constexpr float kSlopeFactor = 4.0f;
  static constexpr float kAirTimeLimit = 0.5f;
  static constexpr float kFallSpeed = 50.0f;
  static constexpr float kDrownSpeed = 10.0f;
  static constexpr float kFleeSide = 0.4f;
  // |n.y| at or below this keeps the last flee direction.
  static constexpr float kLevelTolerance = 0.02f;
  static constexpr float kDieEffectHideDelay = 0.25f;
  // Degrees per second while turning away from an obstacle.
  static constexpr float kChangeDirectionTurnSpeed = 1000.0f;
  // Used when the attack clip is missing, so the bite still repeats instead of firing once.
  static constexpr float kFallbackBitePeriod = 1.0f;

  Enemy();
  Enemy(const Enemy& other) = default;

  // What every creature's Update and FixedUpdate read each frame, idle or not, first and
  // together on one cache line right after the engine's own component fields: a crowd at rest
  // pays its lines, not its instructions.
  // Written through SetState, which wakes the hooks a calm creature let go idle.
  Constants::EnemyState state = Constants::EnemyState::kEnemyFree;
  // Seconds since terrain contact was lost.
  float inAirTime = 0.0f;
  bool isGrounded = false;
  bool canAttack = false;
  bool shouldStop = false;
  bool isColliderTriggerEnemy = false;
  // Then what a swimming creature's hooks read besides, on the same and the next line: in a
  // large crowd each further line would be a miss per swimmer per frame.
  // Velocity is forward × speed × physics step.
  int32_t speed = 0;
  // Metres: attacks within this, gives up beyond twice this.
  float distanceCheckValue = 10.0f;
  engine::Vector3 targetDir;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Transform> playerTransform;

  // Tunable fields (scene values per template; canAttack, isColliderTriggerEnemy, speed and
  // distanceCheckValue above).
  engine::Ref<engine::Transform> lineCastEnd;
  Constants::EnemyType type = Constants::EnemyType::kEnemyNone;
  // Reported with each kill; marked creatures are discarded rather than pooled.
  Constants::ExtraType extra = Constants::ExtraType::kExtraNone;
  engine::Ref<EnergyBar> energyBar;
  // Shown when the creature dies and has no death clip.
  engine::Ref<engine::GameObject> dieEffect;
  // Exists on every creature; nothing shows it.
  engine::Ref<engine::GameObject> bloodEffect;
  bool isSmall = false;
  bool canFly = false;
  bool canChangeWaterYPos = false;
  bool canDrown = false;
  int32_t maxHealth = 80;
  int32_t rewardValue = 60;
  // Each bite takes half of it (integer division) from the orca.
  int32_t damageValue = 0;
  int32_t smallColliderMultiplier = 1;
  float runAnimSpeed = 0.0f;
  float attackAnimSpeed = 1.0f;
  float normalColliderHeight = 0.0f;
  float flyingColliderHeight = 0.0f;
  // Local centre heights of the box collider out of and in the water.
  float terrainYPos = 0.0f;
  float waterYPos = 0.0f;
  // The first is the main idle; a second alternates with it.
  std::vector<std::string> idleAnimName;
  std::string deathAnimName;
  std::string runningAnimName;
  std::string attackAnimName;
  engine::Ref<engine::AudioSource> deathSource;
  engine::Ref<engine::AudioSource> attackSource;
  // Layer mask beside the forward check; read by nothing.
  int32_t linecastTargetLayer = 0;

  // Run-time fields (state, inAirTime, isGrounded, shouldStop, targetDir, myRigidbody and
  // playerTransform above).
  int32_t typeNumber = 0;
  // Starts at the default maximum so a creature made in code is alive before its first reset.
  int32_t health = 80;
  bool isSafe = true;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Renderer> enemyRenderer;

  void Reset();
  void Init();
  void Provoked(bool isForced);
  bool CanProvoke() const;
  bool IsSafe() const { return isSafe; }
  void SetIsSafe(bool safe) { isSafe = safe; }
  // True exactly when this hit killed the creature; a dead creature ignores damage.
  bool ApplyDamage(int32_t playerDamage);
  void Stop();
  void Remove();
  bool IsFree() const { return state == Constants::EnemyState::kEnemyFree; }
  Constants::EnemyType Type() const { return type; }
  Constants::EnemyState State() const { return state; }
  bool IsVisible() const;
  bool IsHealthZero() const { return health < 1; }

  void Die(bool shouldPlaySound);
  void UpdateStats();
  void CheckForAttack();
  void DecreasePlayerHealth();
  void BecomeSafe();
  void CheckForRemoval();
  void RotateOnSlope();
  void DoPhysics();
  // Not scheduled by anything: the forward obstacle check, for a caller that wants it.
  void CheckInFront();
  void PlayIdleAnimation();
  void ContinueIdleAnimation();
  void RepeatIdleAnimation() { PlayIdleAnimation(); }

  void SetWaterYPos();
  void SetTerrainYPos();
  void SetFlyingColliderHeight();
  void SetNormalColliderHeight();

  // Height offset of the line check from the collider's centre, set at every reset.
  float lineCastOffset() const { return lineCastOffset_; }
  // The one way to change `state` once the creature runs: its hooks follow what it now needs.
  void SetState(Constants::EnemyState next);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;

 private:
  void StartAttacking();
  void RefreshHookIdleness();
  void ComputeFleeDirection();
  void ApplyFallRule();
  void LookRequest();
  void FreezeRotationUnlessSeaGull();
  void HideRenderer();
  void SetBossMark();
  void CrossFade(const std::string& clipName);
  float ClipLength(const std::string& clipName) const;
  void ShowRendererAgain();

  bool IsPredatorInPlay() const;
  // Dead, pooled and seen by no camera: nothing else would ever hand it back.
  bool IsUnseenPooledBody() const;
  bool IsSeaGull() const { return type == Constants::EnemyType::kEnemySeaGull; }
  float DistanceToPlayer();
  BrinePlayer* Player() const;
  engine::Transform* PlayerTransform();
  engine::Rigidbody* Body() const;
  engine::Collider* MainCollider() const;
  engine::BoxCollider* Box() const;
  engine::Animation* Anim() const;
  engine::Renderer* FirstRenderer() const;

  float lineCastOffset_ = 0.0f;
  // The ground under the creature, for the slope.
  GroundProbe ground_;
  // MainCollider's last answer: components are only ever added after the others or removed, so
  // the first collider stays the first while it lives. A copy's (Instantiate) belongs to the
  // original's object and is looked up again.
  mutable engine::Ref<engine::Collider> mainCollider_;
};

}  // namespace brine
