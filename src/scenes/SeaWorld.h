#pragma once
// The world of the gameplay scene: a square open sea with its corner at the world origin, a
// solid water surface tagged "Water" whose top is at kMinYPos, a height-field sea floor tagged
// "Terrain" that rises into islands, trees tagged "Tree" on the islands and the day and night
// skies. The terrain root starts inactive: the run controller activates it when it starts.
// Everything here is fixed scene data (no random numbers), so every load builds the same sea.
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace brine {

class SeaWorld {
 public:
  // The run controller's default lowest height: the sea surface everything swims on.
  static constexpr float kMinYPos = 50.53006f;
  // 1.2 km square: above the 1 km² of open sea a run needs, with room for the placement ring
  // (up to about 100 m around the orca) inside the bounds test.
  static constexpr float kSeaSize = 1200.0f;
  // Creatures beyond these x / z die by the bounds test; 20 m short of the edge so none is
  // ever placed off the water.
  static constexpr float kMaxTerrainPos = kSeaSize - 20.0f;
  // 10 m cells: 121 × 121 samples, fine enough for island slopes a creature can climb.
  static constexpr float kCellSize = 10.0f;
  // The floor of the open sea, well below the surface so nothing grounds on it while swimming.
  static constexpr float kSeaFloorDepth = 25.0f;
  // The centre of the sea: the orca starts here, in open water.
  static constexpr engine::Vector3 kCentre{kSeaSize * 0.5f, kMinYPos, kSeaSize * 0.5f};
  // Layer of the trees, culled at the gameplay camera's far distance.
  static constexpr int kTreeLayer = 22;

  struct Island {
    float x;
    float z;
    // Metres at the sea floor.
    float radius;
    // Metres above the sea surface at the island's middle.
    float peak;
    int treeCount;
  };

  engine::GameObject* water = nullptr;
  engine::GameObject* terrain = nullptr;
  std::vector<engine::GameObject*> trees;
  std::shared_ptr<engine::Material> daySky;
  std::shared_ptr<engine::Material> nightSky;

  static SeaWorld Build();
  static const std::vector<Island>& Islands();
  // The drawn sea surface on object (waves, reflections, glint), reaching radius metres round
  // whichever camera draws it; no collider. The menu's backdrop shows the same sea.
  static engine::MeshRenderer* AddDrawnSea(engine::GameObject* object, float radius);
  // World height of the sea floor (and island ground) at x, z; the floor depth beyond the sea.
  static float GroundHeight(float x, float z);
  // True where the ground rises above the water surface.
  static bool IsLand(float x, float z) { return GroundHeight(x, z) > kMinYPos; }

 private:
  static engine::GameObject* BuildWater();
  static engine::GameObject* BuildTerrain();
  static void AddTerrainTiles(engine::GameObject* terrain, const engine::Mesh& ground);
  static void PlantTrees(SeaWorld& world);
};

}  // namespace brine
