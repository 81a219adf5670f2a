/*
 * Turns the orca's contact with a trigger volume into one wake call on the linked place, chosen by
 * the trigger's type.
 */
#include "enemies/EnemyTrigger.h"

#include "enemies/EnemyCreatorPlace.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFields.h"
#include "platform/physics/SphereCollider.h"

namespace brine {

void EnemyTrigger::RemapReferences(const engine::CloneMap& map) {
  creatorPlace = map.Remap(creatorPlace);
}

void EnemyTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // A required field, and a place lives as long as its trigger.
  if (BRINE_ASSERT(creatorPlace, "EnemyTrigger - '" + name() + "' has no creator place to wake")) {
    // Any type other than the big one wakes the small creatures.
    if (type == Constants::EnemyTriggerType::kEnemyTriggerBig) {
      creatorPlace->ProvokeBigEnemy();
    } else {
      creatorPlace->ProvokeSmallEnemies();
    }
  }
  // Runs even when no place was found, so the orca's first entry uses up the volume either way.
  if (auto* volume = GetComponent<engine::SphereCollider>()) volume->SetEnabled(false);
}

void EnemyTrigger::DeclareRequiredFields(engine::RequiredFields& fields) const {
  fields.Require("creatorPlace", creatorPlace);
}

}  // namespace brine
