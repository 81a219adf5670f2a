#include "scenes/BattlePlaces.h"

#include <cmath>
#include <numbers>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyCreatorPlace.h"
#include "enemies/EnemyTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/SceneObjects.h"
#include "scenes/SeaWorld.h"

namespace brine {

namespace {

using engine::Vector3;
using EnemyType = Constants::EnemyType;

// Layer 2, "Ignore Raycast": the creatures' drop ray and the family's ground rays pass through
// the volumes, while the orca still enters them.
constexpr int kTriggerLayer = 2;

Vector3 OnWater(float x, float z) { return Vector3(x, SeaWorld::kMinYPos, z); }

}  // namespace

const std::vector<BattlePlaces::Layout>& BattlePlaces::Layouts() {
  // Between 150 and 300 m from the start, each in open water at least 150 m from every island
  // centre and 140 m or more from each other, so a fight is a short swim in most directions. The
  // orca starts facing +z: what lies ahead of it (z above the start) keeps 140 m or more to the
  // side of that line: a new player who holds the stick forward meets no boss in its first
  // minute, least of all the dolphin boss, which sits off to the right behind the island there.
  static const std::vector<Layout> layouts = {
      {"dolphin_Big", EnemyType::kEnemyDolphin, OnWater(890.0f, 550.0f)},
      {"SEAGULLBig", EnemyType::kEnemySeaGull, OnWater(450.0f, 480.0f)},
      {"stingray_Big", EnemyType::kEnemyStingray, OnWater(760.0f, 460.0f)},
      {"shark_Big", EnemyType::kEnemyShark, OnWater(430.0f, 640.0f)},
      {"octopus_Big", EnemyType::kEnemyOctopus, OnWater(740.0f, 860.0f)},
      {"turtle_anim_fbxBig", EnemyType::kEnemyTurtle, OnWater(700.0f, 330.0f)},
  };
  return layouts;
}

BattlePlaces::Layout BattlePlaces::StarterShoal() {
  // 40 m ahead of the orca's start (SeaWorld's centre, facing +z): its ring of fish lies in the
  // starting camera's view, the nearest 25 m out, and the shoal bolts only once the orca swims
  // into its 25 m trigger, close enough to catch a fish. Clown fish: bright, easy to read at a
  // distance, two bites each at the starting strength, and they never bite back.
  return {nullptr, EnemyType::kEnemyClownFish,
          OnWater(SeaWorld::kCentre.x, SeaWorld::kCentre.z + 40.0f)};
}

const char* BattlePlaces::BossNameOf(EnemyType kind) {
  for (const Layout& layout : Layouts()) {
    if (layout.type == kind) return layout.bossName;
  }
  return nullptr;
}

std::vector<BattlePlaces::Layout> BattlePlaces::BattleLayouts(EnemyType kind) {
  const int value = static_cast<int>(kind);
  if (value < 1 || value > 9) return {};
  // Three places, so a battle goes on after a first place is cleared or fled from. The first
  // lies left ahead, 110 m out: in the starting camera's view, off the line straight ahead
  // (78 m to the side, beyond the predators' 60 m wake radius), and clear of the island to the
  // right ahead. The other two lie behind, each 150 m or more from every island's shore; the
  // boss, where the kind has one, waits at the farthest.
  return {
      {nullptr, kind, OnWater(522.0f, 678.0f)},
      {nullptr, kind, OnWater(680.0f, 461.0f)},
      {BossNameOf(kind), kind, OnWater(484.0f, 462.0f)},
  };
}

float BattlePlaces::SmallTriggerRadius(EnemyType kind) {
  return CreatureTemplates::ValuesOf(kind).canAttack ? kPredatorTriggerRadius : kPreyTriggerRadius;
}

engine::GameObject* BattlePlaces::AddTrigger(const std::string& name, engine::GameObject* parent,
                                             float radius) {
  engine::GameObject* trigger = SceneObjects::Child(name, parent);
  trigger->SetLayer(kTriggerLayer);
  auto* volume = trigger->AddComponent<engine::SphereCollider>();
  volume->SetRadius(radius);
  volume->SetIsTrigger(true);
  return trigger;
}

BattlePlaces::Place BattlePlaces::BuildPlace(const Layout& layout, int number) {
  Place place;
  place.root = SceneObjects::Child("BattlePlace" + std::to_string(number), nullptr, layout.centre);

  if (layout.bossName != nullptr) {
    const CreatureTemplates::CreatureValues boss = CreatureTemplates::BossValues(layout.type);
    place.bigEnemy =
        CreatureTemplates::Make(boss, layout.bossName, place.root, Vector3::zero, true);
  }

  const CreatureTemplates::CreatureValues& small = CreatureTemplates::ValuesOf(layout.type);
  for (int i = 0; i < kSmallPerPlace; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSmallPerPlace;
    const Vector3 offset(kSmallRingRadius * std::cos(angle), 0.0f,
                         kSmallRingRadius * std::sin(angle));
    const std::string name = small.objectName + "_Guard" + std::to_string(i + 1);
    place.smallEnemies.push_back(CreatureTemplates::Make(small, name, place.root, offset, true));
  }

  place.smallTrigger = AddTrigger("SmallTrigger", place.root, SmallTriggerRadius(layout.type));
  auto* creatorPlace = place.root->AddComponent<EnemyCreatorPlace>();
  creatorPlace->bigEnemy = place.bigEnemy;
  for (Enemy* enemy : place.smallEnemies) creatorPlace->smallEnemies.emplace_back(enemy);
  auto* smallTrigger = place.smallTrigger->AddComponent<EnemyTrigger>();
  smallTrigger->creatorPlace = creatorPlace;
  smallTrigger->type = Constants::EnemyTriggerType::kEnemyTriggerSmall;
  if (place.bigEnemy != nullptr) {
    place.bigTrigger = AddTrigger("BigTrigger", place.root, kBigTriggerRadius);
    auto* bigTrigger = place.bigTrigger->AddComponent<EnemyTrigger>();
    bigTrigger->creatorPlace = creatorPlace;
    bigTrigger->type = Constants::EnemyTriggerType::kEnemyTriggerBig;
  }
  return place;
}

BattlePlaces BattlePlaces::Build(Constants::GameType gameType, EnemyType battleType) {
  std::vector<Layout> layouts;
  if (gameType == Constants::GameType::kGameTypeBattles) {
    layouts = BattleLayouts(battleType);
    if (layouts.empty()) {
      engine::Log::Write("BattlePlaces - battle type " +
                         std::to_string(static_cast<int>(battleType)) +
                         " is no creature kind (1 to 9); laying out the mixed places");
    }
  }
  if (layouts.empty()) layouts = Layouts();
  // After the others, so the mixed places keep their numbers.
  if (gameType == Constants::GameType::kGameTypeNormal) layouts.push_back(StarterShoal());
  BattlePlaces battle;
  int number = 0;
  for (const Layout& layout : layouts) battle.places.push_back(BuildPlace(layout, ++number));
  return battle;
}

}  // namespace brine
