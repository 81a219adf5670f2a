#include "app/AutoplayBot.h"

#include "enemies/Enemy.h"
#include "family/FamilyMember.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayClickHandler.h"
#include "menus/AdventuresPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "player/BrinePlayer.h"

namespace brine {

namespace {

using engine::Vector2;
using engine::Vector3;
using State = Constants::EnemyState;

bool IsLiving(const Enemy& enemy) {
  return enemy.gameObject()->activeInHierarchy() && enemy.State() != State::kEnemyDead &&
         enemy.State() != State::kEnemyFree && enemy.health >= 1;
}

float HorizontalDistance(Vector3 a, Vector3 b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }

}  // namespace

AutoplayBot::AutoplayBot(engine::ScriptedInput* input) : input_(input) {}

void AutoplayBot::Update() {
  GameController* controller = GameController::SharedController();
  if (controller == nullptr) return;
  PressPlayOnStartFace(*controller);
  BrinePlayer* player = controller->player.get();
  if (!controller->CanInteract() || player == nullptr ||
      player->State() == Constants::PlayerState::kPlayerDead) {
    SetStick(Vector2());
    return;
  }
  sinceCall_ += engine::Time::deltaTime();
  if (--framesUntilScan_ <= 0) {
    ScanCreatures();
    framesUntilScan_ = kScanInterval;
  }
  const Vector3 here = player->transform()->position();
  Enemy* enemy = NearestLiving(here);
  target_ = enemy;
  SetStick(SteerTowards(*player, enemy ? enemy->transform()->position() : PatrolPoint(here)));
  if (enemy == nullptr) return;
  MaybeAttack(*player, enemy);
  MaybeCallFamily(*player, enemy);
}

void AutoplayBot::PressPlayOnStartFace(GameController& controller) {
  if (hasPressedPlay_ || controller.state != Constants::GameState::kGameStateNotStarted) return;
  AdventuresPanel* panel = controller.adventuresPanel.get();
  if (panel == nullptr || !panel->gameObject()->activeInHierarchy()) return;
  engine::Button* play = panel->playButton.get();
  if (play == nullptr || !play->isInteractable()) return;
  hasPressedPlay_ = engine::UISystem::Get().Click(play);
}

void AutoplayBot::ScanCreatures() {
  creatures_.clear();
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    if (object->isMarkedForDestroy()) continue;
    for (Enemy* enemy : object->GetComponents<Enemy>()) creatures_.emplace_back(enemy);
  }
}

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
  return corner();
}

Vector2 AutoplayBot::SteerTowards(const BrinePlayer& player, Vector3 point) const {
  const Vector3 forward = player.transform()->forward();
  const Vector3 toPoint = point - player.transform()->position();
  // Signed angle about the world's up axis; positive turns right (positive yaw).
  const float cross = forward.z * toPoint.x - forward.x * toPoint.z;
  const float dot = forward.x * toPoint.x + forward.z * toPoint.z;
  const float angle = engine::Mathf::Atan2(cross, dot) * engine::Mathf::Rad2Deg;
  const float turn = engine::Mathf::Clamp(angle / kFullTurnAngle, -1.0f, 1.0f);
  const float ahead = engine::Mathf::Abs(angle) < kSlowTurnAngle ? 1.0f : kWalkDeflection;
  return Vector2(turn, ahead);
}

void AutoplayBot::SetStick(Vector2 deflection) {
  if (input_ == nullptr || deflection == lastStick_) return;
  // The script plays it in the next frame, as a real stick read at the frame's start would be.
  input_->SetStick(0, deflection);
  lastStick_ = deflection;
}

void AutoplayBot::MaybeAttack(BrinePlayer& player, Enemy* enemy) {
  if (player.State() == Constants::PlayerState::kPlayerAttacking) return;
  if (Vector3::Distance(player.transform()->position(), enemy->transform()->position()) >
      kBiteDistance) {
    return;
  }
  GameController* controller = GameController::SharedController();
  if (engine::Button* button = FindButton(kAttackButtonNames.data(), kAttackButtonNames.size())) {
    if (engine::UISystem::Get().Click(button)) ++attackClicks_;
  } else if (GameplayClickHandler* handler = ClickHandler(*controller)) {
    handler->AttackClicked();
    ++attackClicks_;
  }
}

void AutoplayBot::MaybeCallFamily(BrinePlayer& player, Enemy* enemy) {
  if (sinceCall_ < kCallInterval || !IsAnyMemberReady(player)) return;
  if (Vector3::Distance(player.transform()->position(), enemy->transform()->position()) >
      player.sphereRadius) {
    return;
  }
  sinceCall_ = 0.0f;
  GameController* controller = GameController::SharedController();
  if (engine::Button* button = FindButton(kCallButtonNames.data(), kCallButtonNames.size())) {
    if (engine::UISystem::Get().Click(button)) ++helpCalls_;
  } else if (GameplayClickHandler* handler = ClickHandler(*controller)) {
    handler->CallClicked();
    ++helpCalls_;
  }
}

bool AutoplayBot::IsAnyMemberReady(const BrinePlayer& player) const {
  for (const auto& ref : player.familyMembers) {
    const FamilyMember* member = ref.get();
    if (member != nullptr && member->CanHelp() && !member->IsHelping()) return true;
  }
  return false;
}

engine::Button* AutoplayBot::FindButton(const char* const* names, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* object = engine::GameObject::Find(names[i]);
    if (object == nullptr) continue;
    if (auto* button = object->GetComponent<engine::Button>()) return button;
  }
  return nullptr;
}

GameplayClickHandler* AutoplayBot::ClickHandler(GameController& controller) const {
  if (auto* handler = controller.GetComponent<GameplayClickHandler>()) return handler;
  for (const auto& object : engine::Engine::Current().activeScene().objects()) {
    if (auto* handler = object->GetComponent<GameplayClickHandler>()) return handler;
  }
  return nullptr;
}

}  // namespace brine
