#pragma once
// The orca the player steers: movement, its state machine, contacts, combat, animation by number
// and its sounds.
// Contract:
// - Lives on the orca's object next to its Rigidbody and collider; `model` is a child carrying
//   the Animation whose clips are, in this order: idle, walk, run, bite 1, bite 2, damage, death.
//   The scene wires `model` and the four sounds' clips (checked when it is built).
// - The run controller freezes the body's rotation; only this component turns the orca.
// - Joystick input (Move) is dropped until the gameplay camera reports the end of its starting
//   move (CameraRotationComplete).
// - Frame rules run in Update, the velocity is set in FixedUpdate (before the physics step),
//   contacts with "Terrain" / "Water" arrive as collision events after the step.
// - Reads the run controller through GameController::SharedController() (minimum height, the
//   spawner start) and the progress store for the speed and strength stats.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "gameplay/GroundProbe.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animation;
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

namespace brine {

class Enemy;
class FamilyMember;

class BrinePlayer : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kSendBackFamilyMembers = "SendBackFamilyMembers";
  static constexpr const char* kCameraRotationComplete = "CameraRotationComplete";
  static constexpr const char* kAttack = "Attack";
  static constexpr const char* kDie = "Die";
  static constexpr const char* kTakeDamage = "TakeDamage";

  // Volumes of the orca's sources; scenes fit the clips' levels to them.
  static constexpr float kAttackSourceVolume = 0.5f;
  static constexpr float kRunningSourceVolume = 0.65f;
  static constexpr float kStartingSoundVolume = 0.5f;
  static constexpr float kDeathSoundVolume = 1.0f;

  // Drag while the orca stands still / while it swims, per second.
  static constexpr float kIdleDrag = 10.0f;
  static constexpr float kMovingDrag = 0.0f;
  // Degrees per second per unit of movingVec.x.
  static constexpr float kTurnFactor = 2.0f;
  static constexpr float kTurnSpeedFactor = 0.02f;
  static constexpr float kForwardSpeedFactor = 0.045f;
  static constexpr float kModelEasing = 10.0f;
  static constexpr float kFacingEasing = 5.0f;
  static constexpr float kSlopeEasing = 1.0f;
  // Seconds out of contact after which a swimming orca is pulled down.
  static constexpr float kAirTimeThreshold = 0.5f;
  static constexpr float kFallFactor = 2.0f;
  // World units around the centre of the collider bounds.
  static constexpr float kBiteReach = 10.0f;
  // Added to the damage animation's length before the orca may act again, seconds.
  static constexpr float kDamageExtraTime = 0.05f;
  static constexpr float kSendBackDelay = 1.0f;

  BrinePlayer();
  BrinePlayer(const BrinePlayer& other) = default;

  // Tunable fields (scene values).
  // World x / z limits.
  float xUpLimit = 0.0f;
  float xDownLimit = 0.0f;
  float zUpLimit = 0.0f;
  float zDownLimit = 0.0f;
  // Radius in which creatures are sensed and family help is sought.
  float sphereRadius = 0.0f;
  float runAnimSpeed = 1.0f;
  float attackAnimSpeed = 1.0f;
  // Local heights of the visible model on land / in water.
  float terrainModelYPos = 0.0f;
  float waterModelYPos = 0.0f;
  engine::Ref<engine::GameObject> model;
  // Layer mask searched for creatures.
  int enemyLayer = 0;
  engine::AudioClipPtr startingClip;
  engine::AudioClipPtr attackingClip;
  engine::AudioClipPtr runningClip;
  engine::AudioClipPtr deathClip;
  // The family members, in the order of the help directions left, forward, right, back. A scene
  // may hold fewer than four: a missing member is a refusal when the orca calls for help.
  std::vector<engine::Ref<FamilyMember>> familyMembers;

  // Run-time fields.
  engine::Transform* myTransform = nullptr;
  engine::Rigidbody* myRigidBody = nullptr;
  Constants::PlayerState state = Constants::PlayerState::kPlayerIdle;
  // Clip names of model's Animation in its enumeration order; animation numbers index it.
  std::vector<std::string> animations;
  // x: turn input, y: forward speed, both already scaled by the speed stat.
  engine::Vector2 movingVec;
  bool isGrounded = true;
  bool isCameraRotationComplete = false;
  // Seconds since the last contact with "Terrain" or "Water", counted while not grounded.
  float inAirTime = 0.0f;
  // Local height the model eases to.
  float targetYPos = 0.0f;
  int32_t damageValue = 0;
  bool isInWater = true;
  engine::Ref<Enemy> rotationTargetEnemy;
  engine::Ref<engine::AudioSource> attackSource;
  engine::Ref<engine::AudioSource> runningSource;

  // Movement.
  void Move(engine::Vector2 movingVal, Constants::PlayerState currentState);
  void Walk();
  void Run();
  void BecomeIdle(bool isForcing);
  void IncreaseDrag();
  void DecreaseDrag();
  void CameraRotationComplete();
  void SetWaterYPos();
  void SetTerrainYPos();
  Constants::PlayerState State() const { return state; }

  // Combat.
  void CheckForEnemies();
  void Attack();
  // A living creature is within bite reach of a living orca: a press now would bite it. Reads
  // the same sphere search as Attack and changes nothing.
  bool HasBiteTarget() const;
  bool CanTakeDamage() const;
  void TakeDamage();
  void Die();
  void SendBackFamilyMembers();
  Constants::HelpState CallFamilyMembers();
  bool MakeLookAt(Enemy* enemy);
  void StopLookAt(Enemy* enemy);
  // Timed sequences: started under their own names ("GoToIdle", "GoToIdleForced").
  engine::Coroutine GoToIdle(float delay, bool isForcing);
  engine::Coroutine GoToIdleForced(float delay);

  // Animation and audio.
  void GetAllAnimations();
  // Cross-fades model to animation index; the clip's length in seconds at speed 1, or 0 (logged)
  // when the index or the animation component is missing.
  float PlayAnimation(int index);
  void SetupAudioSources();
  engine::AudioSource* GetAudioSource(const engine::AudioClipPtr& clip, float volume, bool loop);
  void PlayRunningSound();
  void StopRunningSound();
  // Timed sequence, started by the run controller's loading sequence.
  engine::Coroutine PlayStartingSound();
  // The ground sample under the orca (how often it is cast, for tests and benchmarks).
  const GroundProbe& groundProbe() const { return ground_; }

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;

 private:
  // The physics step's velocity rule.
  void DoPhysics();
  void ClampToLimits();
  void Look(float dt);
  void RotateOnSlope(float dt);
  // Every creature collider within radius of the collider bounds' centre, once per collider.
  std::vector<Enemy*> EnemiesWithin(float radius) const;
  void PlayOnce(const engine::AudioClipPtr& clip, float volume);
  engine::Animation* ModelAnimation() const;
  bool IsMoving() const;

  // The stored speed stat for this run; -1 until the first move reads it.
  int32_t runSpeed_ = -1;
  // The ground under the orca, for the slope.
  GroundProbe ground_;
};

}  // namespace brine
