#pragma once
// A family member of the orca: waits, locked, where the scene put it until the orca bumps into
// it, then is unlocked for good and swims home; in later runs it starts at home. When the orca
// calls for help it swims to a point beside the creature, holds it and bites it every physics
// step until it dies or vanishes, then stays idle where it is.
// Contract:
// - Lives on an object with a Rigidbody and a collider; `model` is a child carrying the
//   Animation whose clips are, in this order: idle, swimming, attack. The scene wires `model`,
//   `homeTransform` and `speakSource` (checked when it is built).
// - The orca calls Help, IsHelping and BecomeIdle; the member reads the run controller through
//   GameController::SharedController() (the orca, minYPos, ShowFamilyAlert) and the progress
//   store for its unlock and the strength stat.
// - Steering and the velocity are set in FixedUpdate (before the physics step); the slope, the
//   obstacle check, the minimum height and the model height are kept in Update.
// - The target is a weak reference: a creature destroyed, deactivated or at zero health ends the
//   help with a forced idle.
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
class Renderer;
class Rigidbody;
}  // namespace engine

namespace brine {

class Enemy;

class FamilyMember : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kReturnBack = "ReturnBack";
  static constexpr const char* kBecomeIdle = "BecomeIdle";

  // A helping point closer than this is reached: the member holds the creature.
  static constexpr float kAttackDistance = 6.0f;
  // Within this distance of the helping point the member slows to kNearSpeedFactor.
  static constexpr float kSlowDistance = 10.0f;
  static constexpr float kNearSpeedFactor = 0.75f;
  // Home is reached closer than this.
  static constexpr float kHomeDistance = 2.0f;
  // Per-step turn factor (× the fixed step) towards the way ahead.
  static constexpr float kTurnEasing = 5.0f;
  // Seconds out of contact after which a swimming member is pulled down, and how fast.
  static constexpr float kAirTimeThreshold = 0.25f;
  static constexpr float kFallSpeed = -5.0f;
  static constexpr float kObstacleRayLength = 2.0f;
  static constexpr float kSidestepEasing = 5.0f;
  static constexpr float kSlopeEasing = 2.0f;
  static constexpr float kModelEasing = 10.0f;
  // A member farther than this from the orca and out of view may jump to it.
  static constexpr float kJumpDistance = 20.0f;
  // The jump lands this far behind the orca; rays for it start at kJumpRayHeight.
  static constexpr float kJumpBehind = 10.0f;
  static constexpr float kJumpRayHeight = 200.0f;
  // Each attacking physics step deals the strength stat times this, truncated.
  static constexpr float kBiteStrengthFactor = 0.05f;

  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimSwim = 1;
  static constexpr int kAnimAttack = 2;

  FamilyMember();
  FamilyMember(const FamilyMember& other) = default;

  // Tunable fields (scene values).
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::Transform> homeTransform;
  // Played when the member is found.
  engine::Ref<engine::AudioSource> speakSource;
  // 1 to 4; also the member's number in the progress store.
  int32_t familyNumber = 0;
  // Swimming speed factor: the velocity is forward × speed × the fixed step.
  float speed = 0.0f;
  float terrainModelYPos = 1.02174f;
  float waterModelYPos = 2.0f;

  // Run-time fields.
  engine::Transform* myTransform = nullptr;
  engine::Rigidbody* myRigidBody = nullptr;
  engine::Ref<engine::Transform> targetTransform;
  Constants::FamilyMemberState state = Constants::FamilyMemberState::kFamilyMemberIdle;
  // The state a sidestep returns to.
  Constants::FamilyMemberState prevState = Constants::FamilyMemberState::kFamilyMemberIdle;
  // Clip names of model's Animation in its order; index 0 idle, 1 swimming, 2 attack.
  std::vector<std::string> animations;
  bool canHelp = false;
  // True while touching "Terrain" or "Water".
  bool isGrounded = true;
  // Set by the first accepted help and kept for the run (only ReturnBack clears it).
  bool isHelping = false;
  // Seconds since the last contact with "Terrain" or "Water", counted while not grounded.
  float inAirTime = 0.0f;
  // Distance factor of the helping point.
  float posChangeVal = 0.0f;
  // Local height the model eases to.
  float targetYPos = 0.0f;
  // Side of the target the member goes to; its z is taken as 1 whatever it holds.
  engine::Vector3 targetDirection;
  engine::Ref<engine::Renderer> childRenderer;

  // True exactly when the member jumped to the helping position behind the orca.
  bool Help(float pChangeVal, engine::Vector3 direction, engine::Transform* myTarget);
  void BecomeIdle(bool isForced);
  bool CanHelp() const { return canHelp; }
  bool IsHelping() const { return isHelping; }
  // Ends a help and sends the member home; nothing calls it during a run.
  void ReturnBack();
  Constants::FamilyMemberState State() const { return state; }

  void ChangeDirection(engine::Vector3 obstaclePosition);
  void SetHelpingPosition();
  void GoBackHome();
  // The ground sample under the member (how often it is cast, for tests and benchmarks).
  const GroundProbe& groundProbe() const { return ground_; }
  // Cross-fades to animations[index] unless it is playing; that clip's length in seconds, or 0
  // when the index or the animation component is missing (reported once, at the start).
  float PlayAnimation(int index);

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;

 private:
  void GetAllAnimations();
  void StartAtHome();
  void AlignToSlope(float dt);
  void CheckObstacles();
  // Back to prevState after a sidestep or at a dead creature; an idle member also stops.
  void RestoreSavedState();
  void RunToTarget(float dt);
  void AttackTarget();
  void RunBackHome(float dt);
  // Turns towards goal (flattened) and sets the swimming velocity.
  void SteerTowards(engine::Vector3 goal, float dt, float speedFactor);
  // Target creature gone: destroyed, its object inactive or its health at zero.
  bool IsTargetGone() const;
  Enemy* TargetEnemy() const;
  engine::Vector3 HelpingPoint() const;
  void Freeze(bool isFreezingPosition);
  engine::Animation* ModelAnimation() const;
  bool IsMovingState() const;

  // The ground under the member, for the slope.
  GroundProbe ground_;
};

}  // namespace brine
