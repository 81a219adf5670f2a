#pragma once
// The hand-placed fights of the gameplay scene: six places in open water around the orca's
// start, each with three small trigger creatures and one boss (the six "…Big" creatures, found
// by these exact object names when they die), and two trigger volumes on the "Ignore Raycast"
// layer: an outer one that wakes the small creatures and an inner one that wakes the boss.
// Trigger creatures wake themselves when they are created and rest, kinematic, on the water
// until their volume fires. Battles have no pool, so these are a battle's only opponents; in the
// other runs they are the bosses to find.
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class Enemy;

class BattlePlaces {
 public:
  static constexpr int kSmallPerPlace = 3;
  // Metres: the small creatures wake when the orca is this close to the place's middle...
  static constexpr float kSmallTriggerRadius = 60.0f;
  // ...and the boss when it is this close.
  static constexpr float kBigTriggerRadius = 30.0f;
  // Ring of the small creatures around the boss.
  static constexpr float kSmallRingRadius = 15.0f;

  struct Layout {
    // The boss's exact object name.
    const char* bossName;
    Constants::EnemyType type;
    engine::Vector3 centre;
  };

  struct Place {
    engine::GameObject* root = nullptr;
    Enemy* bigEnemy = nullptr;
    std::vector<Enemy*> smallEnemies;
    engine::GameObject* smallTrigger = nullptr;
    engine::GameObject* bigTrigger = nullptr;
  };

  std::vector<Place> places;

  static const std::vector<Layout>& Layouts();
  static BattlePlaces Build();

 private:
  static Place BuildPlace(const Layout& layout, int number);
  static engine::GameObject* AddTrigger(const std::string& name, engine::GameObject* parent,
                                        float radius);
};

}  // namespace brine
