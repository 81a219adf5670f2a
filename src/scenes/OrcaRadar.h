#pragma once
// The orca's radar overlay of "GamePlayScene": a disc in the top right corner, under the camera
// and pause buttons, with the orca as an arrow at its centre. Prey show green, predators red,
// the six bosses as larger purple dots and family members light blue. The range covers the
// spawner's ring around the orca and reaches out to the nearest target when none is that close:
// the nearest prey, and in a battle the nearest creature of the battle's kind too (those bite).
// Built disabled: the run controller enables it once the run's camera starts.
#include "gamedata/Constants.h"

namespace engine {
class GameObject;
class Radar;
}  // namespace engine

namespace brine {

class OrcaRadar {
 public:
  // World units: the near range, and how far it may reach for the nearest prey.
  static constexpr float kRange = 90.0f;
  static constexpr float kMaxRange = 400.0f;

  // battleKind: the kind a battle is fought against; kEnemyNone outside battles.
  static engine::Radar* Build(engine::GameObject* orca, Constants::EnemyType battleKind);
};

}  // namespace brine
