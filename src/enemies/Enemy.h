#pragma once
// A creature of the sea. This stage holds the creature's identity (kind, marking, state and the
// figures a kill pays) and the queries the orca and the spawner make; steering, biting, pooling
// resets and kill accounting come with the creature's behaviour.
#include <cstdint>

#include "gamedata/Constants.h"
#include "platform/core/Component.h"

namespace brine {

class Enemy : public engine::Component {
 public:
  Constants::EnemyType type = Constants::EnemyType::kEnemyNone;
  // Reported with each kill; marked creatures are discarded rather than pooled.
  Constants::ExtraType extra = Constants::ExtraType::kExtraNone;
  int32_t maxHealth = 80;
  int32_t rewardValue = 60;
  int32_t damageValue = 0;

  Constants::EnemyState state = Constants::EnemyState::kEnemyFree;
  int32_t health = 80;
  bool isSafe = true;

  Constants::EnemyState State() const { return state; }
  bool IsSafe() const { return isSafe; }
  void SetIsSafe(bool safe) { isSafe = safe; }
  // Lowers health by damage; true when this hit killed the creature. A dead creature takes no
  // more damage.
  bool ApplyDamage(int32_t damage);
};

}  // namespace brine
