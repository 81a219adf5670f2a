/*
 * Both public methods, also callable by their registered names, hand their creatures to one shared
 * Wake.
 */
#include "enemies/EnemyCreatorPlace.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/physics/Rigidbody.h"

namespace brine {

EnemyCreatorPlace::EnemyCreatorPlace() {
  RegisterMethod(kProvokeSmallEnemies, &EnemyCreatorPlace::ProvokeSmallEnemies);
  RegisterMethod(kProvokeBigEnemy, &EnemyCreatorPlace::ProvokeBigEnemy);
}

void EnemyCreatorPlace::RemapReferences(const engine::CloneMap& map) {
  for (auto& enemy : smallEnemies) enemy = map.Remap(enemy);
  bigEnemy = map.Remap(bigEnemy);
}

void EnemyCreatorPlace::DeclareRequiredFields(engine::RequiredFields& fields) const {
  // Only a place with a boss has a big one (and a big trigger to wake it).
  fields.Require("smallEnemies", smallEnemies);
}

// A null is passed over, so an empty list entry or a place without a big creature needs no check
// by the caller. The body stops being kinematic before Provoked runs, so physics already governs
// it by then.
void EnemyCreatorPlace::Wake(Enemy* enemy) {
  if (!enemy) return;
  if (auto* body = enemy->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  enemy->Provoked(false);
}

void EnemyCreatorPlace::ProvokeSmallEnemies() {
  for (const auto& enemy : smallEnemies) Wake(enemy.get());
}

void EnemyCreatorPlace::ProvokeBigEnemy() { Wake(bigEnemy.get()); }

}  // namespace brine
