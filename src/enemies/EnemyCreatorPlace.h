#pragma once
// A hand-placed group of trigger creatures: small ones (required, checked when the scene is built)
// and, where the place has a boss, one big one, woken separately by the place's EnemyTrigger
// volumes. Waking a creature lets the physics move it and provokes it, which acts only on an idle
// creature.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace brine {

class Enemy;

class EnemyCreatorPlace : public engine::Component {
 public:
  // The names its methods are scheduled and sent by.
  static constexpr const char* kProvokeSmallEnemies = "ProvokeSmallEnemies";
  static constexpr const char* kProvokeBigEnemy = "ProvokeBigEnemy";

  EnemyCreatorPlace();

  std::vector<engine::Ref<Enemy>> smallEnemies;
  engine::Ref<Enemy> bigEnemy;

  void ProvokeSmallEnemies();
  void ProvokeBigEnemy();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
  void DeclareRequiredFields(engine::RequiredFields& fields) const override;

 private:
  static void Wake(Enemy* enemy);
};

}  // namespace brine
