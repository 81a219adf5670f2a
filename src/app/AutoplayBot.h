#pragma once
// The autoplay bot: plays the gameplay scene the way a player would, through the joystick and the
// on-screen buttons. Contract:
// - Lives on its own object in the gameplay scene and goes with it. Each frame, while the run is
//   in progress, it steers by setting the gamepad's left stick in the scripted input it was
//   given, so the joystick sends its notifications as for a real stick. It fights a predator
//   coming at it within kEngageDistance; otherwise it swims to the nearest family member it has
//   not found (bumping into it finds it), except in a battle, where creatures within
//   kEngageDistance or nearer than that member come first; otherwise it goes for the nearest
//   living creature; with none alive it patrols a square around its start.
// - Every button press is a tap through the scripted input (BotTap), so a recording of the
//   session holds it. It taps the attack button when that creature is within bite distance
//   and the orca is not already biting, and the family-call button when a found member is free to
//   come and some creature is within the orca's sensing radius, at most once per kCallInterval.
// - On an adventure's start face it presses play once the button can be tapped (the loading
//   panel is gone). With isGoingHome set it presses the home button of the end panel
//   kReadingSeconds after the run ended; Leave() asks it to leave the run at once (Escape, as a
//   desktop player would). At no other time does it press play, home or restart.
// - Buttons are found by object name (kAttackButtonNames, kCallButtonNames); a scene without them
//   gets the click handler's operation called directly, which is what the button would do.
// - No randomness: the same run with the same seed takes the same decisions.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Button;
class ScriptedInput;
}  // namespace engine

namespace brine {

class BrinePlayer;
class Enemy;
class FamilyMember;
class GameController;
class GameplayClickHandler;

class AutoplayBot : public engine::Component {
 public:
  static constexpr std::array<const char*, 3> kAttackButtonNames = {"AttackButton", "Attack",
                                                                    "BiteButton"};
  static constexpr std::array<const char*, 4> kCallButtonNames = {"CallButton", "HelpButton",
                                                                  "FamilyButton", "Call"};
  // World units between the orca and a creature within which the bot bites: inside the orca's
  // bite reach, which is measured from its collider's centre to the creature's collider.
  static constexpr float kBiteDistance = 8.0f;
  // Seconds of game time between two family calls.
  static constexpr float kCallInterval = 3.0f;
  // Degrees off the heading at which the stick is fully sideways.
  static constexpr float kFullTurnAngle = 30.0f;
  // Beyond this angle the orca slows to a walk so it turns within a tighter circle.
  static constexpr float kSlowTurnAngle = 20.0f;
  static constexpr float kWalkDeflection = 0.25f;
  // Beyond this many world units the orca keeps running through turns up to kWideTurnAngle.
  static constexpr float kWideTurnDistance = 20.0f;
  static constexpr float kWideTurnAngle = 75.0f;
  // Half side of the patrol square, world units, and how near a corner counts as reached.
  static constexpr float kPatrolHalfSide = 150.0f;
  static constexpr float kCornerReached = 20.0f;
  // Frames between two scans of the scene for creatures and family members.
  static constexpr int kScanInterval = 15;
  // World units: a creature this near is hunted before the family is looked for; a little
  // beyond the sensing radius, so what the orca has just provoked is finished first.
  static constexpr float kEngageDistance = 45.0f;
  // Seconds of game time the end panel is read before home is pressed.
  static constexpr float kReadingSeconds = 1.0f;

  explicit AutoplayBot(engine::ScriptedInput* input, bool isGoingHome = false);

  // Leaves the run for the menu in the next frame, whatever its state.
  void Leave();

  int attackClicks() const { return attackClicks_; }
  int helpCalls() const { return helpCalls_; }
  // The creature steered to in the last frame, or null.
  Enemy* target() const { return target_.get(); }
  // The family member steered to in the last frame, or null.
  FamilyMember* familyTarget() const { return familyTarget_.get(); }
  bool hasPressedHome() const { return hasPressedHome_; }

 protected:
  void Update() override;

 private:
  void PressPlayOnStartFace(GameController& controller);
  void PressHomeAtTheEnd(GameController& controller);
  void ScanScene();
  Enemy* NearestLiving(engine::Vector3 from) const;
  FamilyMember* NearestNotFound(engine::Vector3 from) const;
  // A predator running at the orca or biting it.
  static bool IsComing(const Enemy& enemy);
  engine::Vector3 PatrolPoint(engine::Vector3 orcaPosition);
  void SetStick(engine::Vector2 deflection);
  engine::Vector2 SteerTowards(const BrinePlayer& player, engine::Vector3 point) const;
  void MaybeAttack(BrinePlayer& player, Enemy* enemy);
  void MaybeCallFamily(BrinePlayer& player, Enemy* enemy);
  bool IsAnyMemberReady(const BrinePlayer& player) const;
  // Taps through the script (BotTap), at most one tap in flight.
  bool TapOnce(engine::Button* button);
  engine::Button* FindButton(const char* const* names, size_t count) const;
  GameplayClickHandler* ClickHandler(GameController& controller) const;

  engine::ScriptedInput* input_;
  bool isGoingHome_;
  std::vector<engine::Ref<Enemy>> creatures_;
  std::vector<engine::Ref<FamilyMember>> family_;
  engine::Ref<Enemy> target_;
  engine::Ref<FamilyMember> familyTarget_;
  int framesUntilScan_ = 0;
  float sinceCall_ = kCallInterval;
  bool hasPatrolOrigin_ = false;
  engine::Vector3 patrolOrigin_;
  int patrolCorner_ = 0;
  engine::Vector2 lastStick_;
  bool hasPressedPlay_ = false;
  // Game time since the run ended, seconds.
  float sinceEnd_ = 0.0f;
  bool hasPressedHome_ = false;
  bool isLeaving_ = false;
  int lastTapFrame_ = -2;
  int attackClicks_ = 0;
  int helpCalls_ = 0;
};

}  // namespace brine
