#pragma once
// Creatures for scenario tests of the gameplay scene, built like the scene's own: a root on the
// creature layer tagged with its kind's tag, with a rigid body, a box collider (bottom at the
// root, so a creature rests on the water), the Enemy, an energy bar, a bite and a death sound;
// children "Model" (mesh, clips "idle", "idle2", "swim", "bite", "death" where their lengths are
// above 0, and the EnemyRenderer watching it), "LineCastEnd" and an inactive "DieEffect".
// Fields are set before the creature's first frame, so a trigger creature wakes with them.
#include <string>

#include "gamedata/Constants.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace brine {
class Enemy;
class EnemyGenerator;
}  // namespace brine

namespace brine_test {

struct GameplayScene;

struct CreatureSpec {
  brine::Constants::EnemyType type = brine::Constants::EnemyType::kEnemyClownFish;
  // Empty: the kind's tag.
  std::string name;
  bool canAttack = false;
  bool isTrigger = false;
  bool canDrown = false;
  bool canFly = false;
  int maxHealth = 80;
  int rewardValue = 60;
  int damageValue = 0;
  int speed = 300;
  float reach = 10.0f;
  // Seconds; 0 leaves the clip out.
  float idleLength = 1.0f;
  float secondIdleLength = 0.0f;
  float runLength = 1.0f;
  float attackLength = 2.0f;
  float deathLength = 0.0f;
  bool hasDieEffect = true;
  // Model layer (cull distances apply per layer).
  int modelLayer = 20;
  engine::Vector3 size{2.0f, 2.0f, 2.0f};
};

class GameplayCreatures {
 public:
  // The root is placed at position. Call inside a builder or a running scene.
  static brine::Enemy* Make(const CreatureSpec& recipe, engine::Vector3 position,
                            engine::GameObject* parent = nullptr);
  // The nine templates (inactive, index i of kind i + 1) handed to the generator with counts.
  static void GiveTemplates(brine::EnemyGenerator& generator, const int (&counts)[9]);
  // The parts the scene wires on every creature: the line-check marker in front of a body of
  // size and the energy bar above it. For stand-in creatures that leave out the rest.
  static void WireParts(brine::Enemy& enemy, engine::Vector3 size);
};

}  // namespace brine_test
