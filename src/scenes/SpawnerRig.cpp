#include "scenes/SpawnerRig.h"

#include "enemies/EnemyGenerator.h"
#include "platform/core/GameObject.h"
#include "scenes/CreatureTemplates.h"
#include "scenes/SceneObjects.h"

namespace brine {

SpawnerRig SpawnerRig::Build() {
  SpawnerRig rig;
  rig.object = SceneObjects::Child("EnemyGenerator", nullptr);
  rig.generator = rig.object->AddComponent<EnemyGenerator>();
  rig.enemyPool = SceneObjects::Child("EnemyPool", rig.object);
  rig.templateRoot = SceneObjects::Child("EnemyTemplates", rig.object);
  rig.templates = CreatureTemplates::BuildTemplates(rig.templateRoot);
  // WIRING PENDING (enemies/EnemyGenerator): enemyPool = rig.enemyPool, enemies =
  // rig.templates, placementDifference = kPlacementDifference and maxClownFish ... maxDolphin =
  // kPoolCounts[0 .. 8], once the spawner has those fields (maxEnemies is computed by Init).
  return rig;
}

}  // namespace brine
