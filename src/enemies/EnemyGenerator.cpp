#include "enemies/EnemyGenerator.h"

#include "enemies/Enemy.h"

namespace brine {

void EnemyGenerator::Init(Constants::ExtraType /*extra*/, int32_t /*extraCount*/,
                          Constants::EnemyType /*parentType*/) {
  if (isStopped) return;
  isGenerating = true;
}

void EnemyGenerator::StopGeneration() {
  CancelInvoke();
  isGenerating = false;
  isStopped = true;
}

void EnemyGenerator::ReduceEnemies(Enemy* enemy) {
  if (enemy == nullptr) return;
  totalEnemies -= 1;
}

}  // namespace brine
