#include "enemies/Enemy.h"

namespace brine {

bool Enemy::ApplyDamage(int32_t damage) {
  if (state == Constants::EnemyState::kEnemyDead) return false;
  health -= damage;
  if (health > 0) return false;
  health = 0;
  state = Constants::EnemyState::kEnemyDead;
  return true;
}

}  // namespace brine
