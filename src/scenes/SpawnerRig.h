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
  // Metres: batches land 50 to 70 m from the orca (20 to 60 m for the first one), just beyond
  // its 30 m sensing radius, so new creatures start idle.
  static constexpr float kPlacementDifference = 40.0f;

  engine::GameObject* object = nullptr;
  engine::GameObject* enemyPool = nullptr;
  engine::GameObject* templateRoot = nullptr;
  EnemyGenerator* generator = nullptr;
  std::vector<Enemy*> templates;

  static SpawnerRig Build();
};

}  // namespace brine
