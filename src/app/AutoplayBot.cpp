/*
 * Plays a run without a person by feeding a scripted stick and taps to the game. Each Update
 * handles the start and end screens, then chooses a creature, a family member not yet found or a
 * patrol corner as its goal and steers there. Targets come from lists that a periodic scene scan
 * fills, while the nearest one is chosen afresh every interactive frame. Attacks and family calls
 * go through the on-screen buttons, or straight to the click handler when no button is found.
 * Leave stops all of this for good.
 */
#include "app/AutoplayBot.h"

#include "app/BotTap.h"
#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
#include "gamedata/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using engine::Vector2;
using engine::Vector3;
using State = Constants::EnemyState;

// Free creatures are left out as well as dead ones. Health is tested too, so a creature with less
// than 1 left is dropped even if its state does not say dead.
bool IsLiving(const Enemy& enemy) {
  return enemy.gameObject()->activeInHierarchy() && enemy.State() != State::kEnemyDead &&
         enemy.State() != State::kEnemyFree && enemy.health >= 1;
}

// Height is ignored: (0, 5, 0) and (3, -2, 4) are 5 apart.
float HorizontalDistance(Vector3 a, Vector3 b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }

}  // namespace

AutoplayBot::AutoplayBot(engine::ScriptedInput* input, bool isGoingHome)
    : input_(input), isGoingHome_(isGoingHome) {}

// Works once. Update returns early from then on, so the stick has to be centred here or the last
// deflection would stay in force.
void AutoplayBot::Leave() {
  if (isLeaving_ || input_ == nullptr) return;
  isLeaving_ = true;
  SetStick(Vector2());
  // The run controller goes home on Escape in any state, paused, started or ended.
  input_->TapKey(0, engine::KeyCode::Escape);
}

void AutoplayBot::Update() {
  GameController* controller = GameController::SharedController();
  if (controller == nullptr || isLeaving_) return;
  // The two presses come before the interaction test because they belong to the time before a run
  // starts and after it ends.
  PressPlayOnStartFace(*controller);
  PressHomeAtTheEnd(*controller);
  BrinePlayer* player = controller->player.get();
  if (!controller->CanInteract() || player == nullptr ||
      player->State() == Constants::PlayerState::kPlayerDead) {
    // Without this the orca would keep the last deflection when control returns.
    SetStick(Vector2());
    return;
  }
  // Counts only interactive frames, so time spent paused does not shorten the wait between calls.
  sinceCall_ += engine::Time::deltaTime();
  // Walking every object is kept to one frame in kScanInterval; a creature that appears in between
  // is noticed at the next scan.
  if (--framesUntilScan_ <= 0) {
    ScanScene();
    framesUntilScan_ = kScanInterval;
  }
  const Vector3 here = player->transform()->position();
  Enemy* enemy = NearestLiving(here);
  FamilyMember* lost = NearestNotFound(here);
  const float enemyDistance =
      enemy ? HorizontalDistance(here, enemy->transform()->position()) : 0.0f;
  const float lostDistance = lost ? HorizontalDistance(here, lost->transform()->position()) : 0.0f;
  const bool isNear = enemy != nullptr && enemyDistance <= kEngageDistance;
  // A predator coming at the orca is fought: it is as fast as the orca, so fleeing only costs
  // bites.
  const bool isThreat = isNear && IsComing(*enemy);
  // In a battle the creatures are the run's goal and the family a detour; elsewhere the family,
  // found once for good, is worth more than one more kill.
  const bool isBattle = Controller::GetGameType() == Constants::GameType::kGameTypeBattles;
  bool isHunting = false;
  // With no creature the hunt is off. In a battle, a creature at 40 with a lost member at 60 is
  // hunted; with the distances swapped it is hunted only if 60 lies within kEngageDistance. Equal
  // distances beyond that range go to the family.
  if (enemy != nullptr) {
    if (lost == nullptr || isThreat) {
      isHunting = true;
    } else if (isBattle) {
      isHunting = isNear || enemyDistance < lostDistance;
    }
  }
  // At most one of the two targets is set, and both are null on patrol.
  target_ = isHunting ? enemy : nullptr;
  familyTarget_ = isHunting ? nullptr : lost;
  Vector3 goal;
  if (isHunting) {
    goal = enemy->transform()->position();
  } else if (lost != nullptr) {
    goal = lost->transform()->position();
  } else {
    goal = PatrolPoint(here);
  }
  SetStick(SteerTowards(*player, goal));
  // The nearest creature is attacked even when the goal is a family member, so the orca bites what
  // it passes on the way.
  if (enemy == nullptr) return;
  MaybeAttack(*player, enemy);
  MaybeCallFamily(*player, enemy);
}

void AutoplayBot::PressPlayOnStartFace(GameController& controller) {
  if (hasPressedPlay_ || controller.state != Constants::GameState::kGameStateNotStarted) return;
  AdventuresPanel* panel = controller.adventuresPanel.get();
  if (panel == nullptr || !panel->gameObject()->activeInHierarchy()) return;
  // A player sees the start face only once the loading panel has gone, and waits for it.
  if (engine::GameObject* loading = controller.loadingPanel.get();
      loading != nullptr && loading->activeInHierarchy()) {
    return;
  }
  // Takes the tap's own answer, so a refused tap is tried again in the next frame.
  hasPressedPlay_ = BotTap::Tap(input_, panel->playButton.get());
}

// Waits until kReadingSeconds have passed in the ended state, leaving the result on screen for
// that long before going home.
void AutoplayBot::PressHomeAtTheEnd(GameController& controller) {
  if (!isGoingHome_ || hasPressedHome_ ||
      controller.state != Constants::GameState::kGameStateEnded) {
    return;
  }
  sinceEnd_ += engine::Time::deltaTime();
  if (sinceEnd_ < kReadingSeconds) return;
  // The game-over panel ends wild runs and battles, the adventure panel adventures.
  engine::Button* home = nullptr;
  if (engine::GameObject* panel = controller.gameOverPanel.get();
      panel != nullptr && panel->activeInHierarchy()) {
    if (engine::Transform* button = panel->transform()->Find("HomeButton")) {
      home = button->gameObject()->GetComponent<engine::Button>();
    }
  } else if (AdventuresPanel* adventure = controller.adventuresPanel.get()) {
    home = adventure->homeButton.get();
  }
  hasPressedHome_ = BotTap::Tap(input_, home);
}

// Rebuilds both lists from nothing. They hold references rather than plain pointers because
// objects may go before the next scan, which is why the searches test each one for null.
void AutoplayBot::ScanScene() {
  creatures_.clear();
  family_.clear();
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    if (object->isMarkedForDestroy()) continue;
    for (Enemy* enemy : object->GetComponents<Enemy>()) creatures_.emplace_back(enemy);
    for (FamilyMember* member : object->GetComponents<FamilyMember>()) family_.emplace_back(member);
  }
}

// Measures in full 3D, unlike the search for family members, so depth counts. On a tie the earlier
// entry stays; the result is null when nothing is living.
Enemy* AutoplayBot::NearestLiving(Vector3 from) const {
  Enemy* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (const auto& ref : creatures_) {
    Enemy* enemy = ref.get();
    if (enemy == nullptr || !IsLiving(*enemy)) continue;
    const float distance = Vector3::Distance(from, enemy->transform()->position());
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = enemy;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Running alone is not a threat; the creature must also be able to attack.
bool AutoplayBot::IsComing(const Enemy& enemy) {
  const Constants::EnemyState state = enemy.State();
  return enemy.canAttack && (state == State::kEnemyRunning || state == State::kEnemyAttacking);
}

// A member that can help counts as found already and is passed over, as is an inactive one.
FamilyMember* AutoplayBot::NearestNotFound(Vector3 from) const {
  FamilyMember* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (const auto& ref : family_) {
    FamilyMember* member = ref.get();
    if (member == nullptr || member->CanHelp() || !member->gameObject()->activeInHierarchy()) {
      continue;
    }
    const float distance = HorizontalDistance(from, member->transform()->position());
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = member;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Walks a square centred on where the orca was at the first call; that centre is never moved. The
// corners follow the sides in order, and the index wraps from 3 to 0. With the centre at (10, 0,
// 20) and a half side h, corner 0 is (10 + h, 0, 20 + h).
Vector3 AutoplayBot::PatrolPoint(Vector3 orcaPosition) {
  if (!hasPatrolOrigin_) {
    patrolOrigin_ = orcaPosition;
    hasPatrolOrigin_ = true;
  }
  static constexpr std::array<Vector2, 4> kCorners = {Vector2(1.0f, 1.0f), Vector2(1.0f, -1.0f),
                                                      Vector2(-1.0f, -1.0f), Vector2(-1.0f, 1.0f)};
  auto corner = [&] {
    Vector2 c = kCorners[static_cast<size_t>(patrolCorner_)] * kPatrolHalfSide;
    return patrolOrigin_ + Vector3(c.x, 0.0f, c.y);
  };
  if (HorizontalDistance(orcaPosition, corner()) < kCornerReached) {
    patrolCorner_ = (patrolCorner_ + 1) % static_cast<int>(kCorners.size());
  }
  // Evaluated again because the index may just have advanced; the old corner would leave the orca
  // steering at a point it has reached.
  return corner();
}

// Turns a world point into a stick deflection, x for turning and y for speed. Facing (0, 0, 1)
// with the point 1 to the right, cross is 1 and dot is 0, so the angle is 90 degrees. The turn
// grows with the angle and is full from kFullTurnAngle on.
Vector2 AutoplayBot::SteerTowards(const BrinePlayer& player, Vector3 point) const {
  const Vector3 forward = player.transform()->forward();
  const Vector3 toPoint = point - player.transform()->position();
  // Signed angle about the world's up axis; positive turns right (positive yaw).
  const float cross = forward.z * toPoint.x - forward.x * toPoint.z;
  const float dot = forward.x * toPoint.x + forward.z * toPoint.z;
  const float angle = engine::Mathf::Atan2(cross, dot) * engine::Mathf::Rad2Deg;
  const float turn = engine::Mathf::Clamp(angle / kFullTurnAngle, -1.0f, 1.0f);
  // Far off, a wide turn at full speed loses less than a walk: a fleeing creature would get away.
  const float distance = Vector2(toPoint.x, toPoint.z).magnitude();
  const float slowAngle = distance > kWideTurnDistance ? kWideTurnAngle : kSlowTurnAngle;
  const float ahead = engine::Mathf::Abs(angle) < slowAngle ? 1.0f : kWalkDeflection;
  return Vector2(turn, ahead);
}

void AutoplayBot::SetStick(Vector2 deflection) {
  // An unchanged deflection is not sent again, so centring the stick every frame costs one
  // command.
  if (input_ == nullptr || deflection == lastStick_) return;
  // The script plays it in the next frame, as a real stick read at the frame's start would be.
  input_->SetStick(0, deflection);
  lastStick_ = deflection;
}

// Skipped while an attack is under way. The reach is measured in 3D, so a creature straight below
// but deeper than kBiteDistance is not bitten at.
void AutoplayBot::MaybeAttack(BrinePlayer& player, Enemy* enemy) {
  if (player.State() == Constants::PlayerState::kPlayerAttacking) return;
  if (Vector3::Distance(player.transform()->position(), enemy->transform()->position()) >
      kBiteDistance) {
    return;
  }
  GameController* controller = GameController::SharedController();
  if (engine::Button* button = FindButton(kAttackButtonNames.data(), kAttackButtonNames.size())) {
    // Only a tap that was accepted is counted.
    if (TapOnce(button)) ++attackClicks_;
  } else if (GameplayClickHandler* handler = ClickHandler(*controller)) {
    handler->AttackClicked();
    ++attackClicks_;
  }
}

void AutoplayBot::MaybeCallFamily(BrinePlayer& player, Enemy* enemy) {
  // Readiness is tested before the timer is reset, so the interval is not spent when nobody could
  // come.
  if (sinceCall_ < kCallInterval || !IsAnyMemberReady(player)) return;
  if (Vector3::Distance(player.transform()->position(), enemy->transform()->position()) >
      player.sphereRadius) {
    return;
  }
  sinceCall_ = 0.0f;
  GameController* controller = GameController::SharedController();
  if (engine::Button* button = FindButton(kCallButtonNames.data(), kCallButtonNames.size())) {
    if (TapOnce(button)) ++helpCalls_;
  } else if (GameplayClickHandler* handler = ClickHandler(*controller)) {
    handler->CallClicked();
    ++helpCalls_;
  }
}

// Attack and call share the last tap's frame: after a tap in frame 10, one in frame 11 is refused
// and one in frame 12 is allowed. Attack is tried first in Update, so it wins when both are due.
bool AutoplayBot::TapOnce(engine::Button* button) {
  // A tap lands in the next frame; until it has, the screen the bot sees is not its outcome.
  const int frame = engine::Time::frameCount();
  if (frame - lastTapFrame_ < 2) return false;
  if (!BotTap::Tap(input_, button)) return false;
  lastTapFrame_ = frame;
  return true;
}

bool AutoplayBot::IsAnyMemberReady(const BrinePlayer& player) const {
  using MemberState = Constants::FamilyMemberState;
  for (const auto& ref : player.familyMembers) {
    const FamilyMember* member = ref.get();
    if (member == nullptr || !member->CanHelp()) continue;
    // A member takes a call only while idle or on its way home; one still holding a creature
    // would not come.
    const MemberState state = member->State();
    if (state == MemberState::kFamilyMemberIdle || state == MemberState::kFamilyMemberRunningBack) {
      return true;
    }
  }
  return false;
}

// Names are tried in order, and an object without a button component does not end the search.
engine::Button* AutoplayBot::FindButton(const char* const* names, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* object = engine::GameObject::Find(names[i]);
    if (object == nullptr) continue;
    if (auto* button = object->GetComponent<engine::Button>()) return button;
  }
  return nullptr;
}

// Looks on the controller's own object first and walks the scene only if that fails. Callers must
// accept null.
GameplayClickHandler* AutoplayBot::ClickHandler(GameController& controller) const {
  if (auto* handler = controller.GetComponent<GameplayClickHandler>()) return handler;
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    if (auto* handler = object->GetComponent<GameplayClickHandler>()) return handler;
  }
  return nullptr;
}

}  // namespace brine
