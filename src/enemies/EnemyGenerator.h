#pragma once
// The creature spawner of a run. This stage keeps the run's lifecycle only: idle until Init,
// generating after it, stopped after StopGeneration (every scheduled call of the generator is
// cancelled); ReduceEnemies takes a dead pooled creature back. Pooling and placement come with
// the spawner's own issue.
#include <cstdint>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class Enemy;

class EnemyGenerator : public engine::Component {
 public:
  // Placed-creature count.
  int32_t totalEnemies = 0;
  int32_t maxEnemies = 0;
  std::vector<engine::Ref<Enemy>> enemyList;

  bool isGenerating = false;
  bool isStopped = false;

  // The three values are handed over by the run controller and not used by the generator.
  void Init(Constants::ExtraType extra, int32_t extraCount, Constants::EnemyType parentType);
  void StopGeneration();
  void ReduceEnemies(Enemy* enemy);
};

}  // namespace brine
