#pragma once
// The creatures of the gameplay scene: the scene values of every kind in one table, the nine
// inactive templates the spawner copies into its pool, and the maker that battle places use for
// their hand-placed trigger creatures (bosses included).
// A creature is a root object on kCreatureLayer (the orca senses and bites that layer) tagged
// with its kind's tag, carrying a rigid body, a box collider, the Enemy component and its audio
// sources; children are the model (mesh and animation, on a cull layer by size), the line-check
// marker in front and the die effect (inactive).
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/Constants.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {

class Enemy;

class CreatureTemplates {
 public:
  // The orca's enemyLayer mask is 1 << kCreatureLayer.
  static constexpr int kCreatureLayer = 8;
  // Cull layers of the models (the gameplay camera gives each its own distance).
  static constexpr int kSmallModelLayer = 20;
  static constexpr int kMediumModelLayer = 21;
  static constexpr int kLargeModelLayer = 22;
  // Bosses are this many times the size of their kind.
  static constexpr float kBossScale = 2.5f;
  // Pixels across (the box's diagonal) a creature's model is drawn at least, however far away.
  static constexpr float kMinimumScreenSize = 14.0f;

  // Every Enemy tunable field of one kind, plus how the scene shows and sounds it.
  struct CreatureValues {
    Constants::EnemyType type = Constants::EnemyType::kEnemyNone;
    // Object name of the template; pooled copies carry it too.
    std::string objectName;
    // What the player reads, e.g. on the battle counter.
    std::string displayName;
    bool canAttack = false;
    bool isSmall = false;
    bool canFly = false;
    bool canChangeWaterYPos = false;
    bool canDrown = false;
    int32_t maxHealth = 80;
    int32_t rewardValue = 60;
    int32_t damageValue = 0;
    // Velocity is forward × speed × physics step: 500 is 10 m/s, the orca's top speed at the
    // starting speed stat.
    int32_t speed = 0;
    int32_t smallColliderMultiplier = 1;
    float runAnimSpeed = 1.0f;
    float attackAnimSpeed = 1.0f;
    // Metres between centres; must exceed the two half lengths for a bite to ever land.
    float distanceCheckValue = 10.0f;
    // Share of the body's height that sits below the surface while swimming.
    float submergedShare = 0.3f;
    int modelLayer = kSmallModelLayer;
    float scale = 1.0f;
    // Clip lengths in seconds; 0 means the kind has no such clip (a second idle, a bite, a
    // death: without a death clip the die effect shows instead).
    float idleLength = 1.5f;
    float secondIdleLength = 0.0f;
    float runLength = 0.8f;
    float attackLength = 0.0f;
    float deathLength = 0.0f;
    // Seed of the synthesised bite and death sounds, so each kind sounds its own.
    uint32_t soundSeed = 0;
  };

  // The nine kinds in EnemyType order (clown fish first).
  static const std::vector<CreatureValues>& AllValues();
  static const CreatureValues& ValuesOf(Constants::EnemyType type);
  // The boss of a kind: larger, tougher, better paid, and always a predator.
  static CreatureValues BossValues(Constants::EnemyType type);

  // The nine templates under parent, inactive, index i of kind i + 1.
  static std::vector<Enemy*> BuildTemplates(engine::GameObject* parent);
  // One creature; a trigger creature's body is kinematic until its place wakes it.
  static Enemy* Make(const CreatureValues& values, const std::string& objectName,
                     engine::GameObject* parent, engine::Vector3 localPosition,
                     bool isTriggerCreature);
  // How far the body's centre hangs below the creature's origin, which rides at the water line.
  static float SwimmingDepth(const CreatureValues& values);
};

}  // namespace brine
