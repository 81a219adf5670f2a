#pragma once
// The creature spawner of the gameplay scene: the EnemyGenerator object, the pool container it
// detaches at the start of a run, the nine creature templates (inactive, in EnemyType order)
// and the per-kind pool counts.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class Enemy;
class EnemyGenerator;

class SpawnerRig {
 public:
  // Pooled creatures per kind in EnemyType order. The first eight sum to 34, so every band of
  // the spawner's draw maps to a kind that has creatures; the dolphins are made but the draw
  // never places them.
  static constexpr std::array<int32_t, 9> kPoolCounts = {8, 6, 4, 3, 3, 4, 3, 3, 4};
  // Metres: batches land 60 to 79 m from the orca and the first one 31 to 69 m behind and
  // beside it, beyond its 30 m sensing radius, so new creatures start idle: a new player's first
  // seconds are not a chase by whatever predator the first draw put next to it.
  static constexpr float kPlacementDifference = 50.0f;

  engine::GameObject* object = nullptr;
  engine::GameObject* enemyPool = nullptr;
  engine::GameObject* templateRoot = nullptr;
  EnemyGenerator* generator = nullptr;
  std::vector<Enemy*> templates;

  static SpawnerRig Build();
};

}  // namespace brine
