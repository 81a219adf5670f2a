/*
 * Assembles the spawner as one small tree, with the pool and the templates under the generator's
 * object, then hands the generator its pool, templates, placement distance and pool sizes.
 */
#include "scenes/SpawnerRig.h"

#include "enemies/Enemy.h"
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
  EnemyGenerator& generator = *rig.generator;
  generator.enemyPool = rig.enemyPool->transform();
  for (Enemy* enemy : rig.templates) generator.enemies.emplace_back(enemy);
  generator.placementDifference = kPlacementDifference;
  // Matched to kPoolCounts by position alone, so both must keep the same order: 8 goes to clown
  // fish, 6 to puffer fish, and the last 4 to dolphins.
  int32_t* counts[] = {&generator.maxClownFish, &generator.maxPufferFish, &generator.maxSeaHorse,
                       &generator.maxOctopus,   &generator.maxStingray,   &generator.maxSeaGull,
                       &generator.maxShark,     &generator.maxTurtle,     &generator.maxDolphin};
  for (size_t i = 0; i < kPoolCounts.size(); ++i) *counts[i] = kPoolCounts[i];
  return rig;
}

}  // namespace brine
