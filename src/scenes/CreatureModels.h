#pragma once
// Low-poly bodies made in code for the orca, its family and the nine kinds of creature. Each
// model faces +z with its up along +y and its body centred on the origin, so a creature's
// collider and its model child line up; each kind is told apart by shape and colour (clown
// fish orange with white bands, puffer fish round and spiky, sea horse an upright curl, octopus
// with eight arms, stingray a flat diamond with a tail, sea gull a white bird, shark grey with a
// tall fin, turtle under a shell, dolphin sleek blue-grey with a beak).
#include "gamedata/Constants.h"
#include "platform/rendering/Mesh.h"

namespace brine {

class CreatureModels {
 public:
  static engine::Mesh Orca();
  static engine::Mesh Creature(Constants::EnemyType type);
  // The size of a kind's model: a box around the body (before any boss scale), so colliders
  // can be made to fit it.
  static engine::Vector3 BodySize(Constants::EnemyType type);
};

}  // namespace brine
