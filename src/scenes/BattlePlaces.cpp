#include "scenes/BattlePlaces.h"

#include <cmath>
#include <numbers>

#include "enemies/Enemy.h"
#include "enemies/EnemyCreatorPlace.h"
#include "enemies/EnemyTrigger.h"
#include "platform/core/GameObject.h"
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
  // centre, so a battle is a short swim in any direction.
  static const std::vector<Layout> layouts = {
      {"dolphin_Big", EnemyType::kEnemyDolphin, OnWater(600.0f, 780.0f)},
      {"SEAGULLBig", EnemyType::kEnemySeaGull, OnWater(450.0f, 480.0f)},
      {"stingray_Big", EnemyType::kEnemyStingray, OnWater(760.0f, 460.0f)},
      {"shark_Big", EnemyType::kEnemyShark, OnWater(430.0f, 640.0f)},
      {"octopus_Big", EnemyType::kEnemyOctopus, OnWater(740.0f, 860.0f)},
      {"turtle_anim_fbxBig", EnemyType::kEnemyTurtle, OnWater(700.0f, 330.0f)},
  };
  return layouts;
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

  const CreatureTemplates::CreatureValues boss = CreatureTemplates::BossValues(layout.type);
  place.bigEnemy =
      CreatureTemplates::Make(boss, layout.bossName, place.root,
                              Vector3(0.0f, -CreatureTemplates::SwimmingDepth(boss), 0.0f), true);

  const CreatureTemplates::CreatureValues& small = CreatureTemplates::ValuesOf(layout.type);
  for (int i = 0; i < kSmallPerPlace; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSmallPerPlace;
    const Vector3 offset(kSmallRingRadius * std::cos(angle),
                         -CreatureTemplates::SwimmingDepth(small),
                         kSmallRingRadius * std::sin(angle));
    const std::string name = small.objectName + "_Guard" + std::to_string(i + 1);
    place.smallEnemies.push_back(CreatureTemplates::Make(small, name, place.root, offset, true));
  }

  place.smallTrigger = AddTrigger("SmallTrigger", place.root, kSmallTriggerRadius);
  place.bigTrigger = AddTrigger("BigTrigger", place.root, kBigTriggerRadius);
  auto* creatorPlace = place.root->AddComponent<EnemyCreatorPlace>();
  creatorPlace->bigEnemy = place.bigEnemy;
  for (Enemy* enemy : place.smallEnemies) creatorPlace->smallEnemies.emplace_back(enemy);
  auto* smallTrigger = place.smallTrigger->AddComponent<EnemyTrigger>();
  smallTrigger->creatorPlace = creatorPlace;
  smallTrigger->type = Constants::EnemyTriggerType::kEnemyTriggerSmall;
  auto* bigTrigger = place.bigTrigger->AddComponent<EnemyTrigger>();
  bigTrigger->creatorPlace = creatorPlace;
  bigTrigger->type = Constants::EnemyTriggerType::kEnemyTriggerBig;
  return place;
}

BattlePlaces BattlePlaces::Build() {
  BattlePlaces battle;
  int number = 0;
  for (const Layout& layout : Layouts()) battle.places.push_back(BuildPlace(layout, ++number));
  return battle;
}

}  // namespace brine
