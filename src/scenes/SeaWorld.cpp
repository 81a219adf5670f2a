#include "scenes/SeaWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/ScrollUV.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "scenes/SceneObjects.h"

namespace brine {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr int kSamples = static_cast<int>(SeaWorld::kSeaSize / SeaWorld::kCellSize) + 1;
// Deep enough that the orca never touches the box's underside, thin enough to stay one slab.
constexpr float kWaterThickness = 10.0f;
// Metres around the camera the drawn sea reaches: the gameplay camera's far plane.
constexpr float kWaterDrawnRadius = 1000.0f;
// 200 m a side: 36 tiles over the sea.
constexpr int kTerrainTileCells = 20;

Color GroundColour(float height) {
  const float aboveSea = height - SeaWorld::kMinYPos;
  if (aboveSea < -6.0f) return Color::FromBytes(40, 70, 90);
  if (aboveSea < 1.5f) return Color::FromBytes(222, 203, 150);
  if (aboveSea < 9.0f) return Color::FromBytes(86, 150, 70);
  return Color::FromBytes(120, 112, 104);
}

engine::Mesh TreeMesh() {
  // 1 m trunk radius, 4 m tall; the canopy is two stacked cones so it reads as a pine.
  engine::Mesh mesh =
      engine::MeshBuilder::Cone(0.5f, 4.0f, 6, Color::FromBytes(110, 75, 40), 0.35f);
  mesh.Append(engine::MeshBuilder::Cone(2.6f, 4.5f, 7, Color::FromBytes(40, 120, 55)),
              engine::Matrix4x4::Translate(Vector3(0.0f, 3.0f, 0.0f)));
  mesh.Append(engine::MeshBuilder::Cone(1.9f, 3.5f, 7, Color::FromBytes(55, 140, 65)),
              engine::Matrix4x4::Translate(Vector3(0.0f, 5.5f, 0.0f)));
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

const std::vector<SeaWorld::Island>& SeaWorld::Islands() {
  // Spread so that open water surrounds the start at the centre, each island a short swim from
  // the next, and the battle places (BattlePlaces) sit in open water between them.
  static const std::vector<Island> islands = {
      {780.0f, 660.0f, 70.0f, 14.0f, 9}, {420.0f, 840.0f, 90.0f, 18.0f, 12},
      {300.0f, 340.0f, 65.0f, 10.0f, 7}, {880.0f, 300.0f, 80.0f, 16.0f, 10},
      {960.0f, 960.0f, 70.0f, 12.0f, 8}, {160.0f, 680.0f, 55.0f, 9.0f, 6},
      {620.0f, 180.0f, 60.0f, 11.0f, 7},
  };
  return islands;
}

float SeaWorld::GroundHeight(float x, float z) {
  const float floor = kMinYPos - kSeaFloorDepth;
  float height = floor;
  for (const Island& island : Islands()) {
    const float distance = std::hypot(x - island.x, z - island.z);
    if (distance >= island.radius) continue;
    // A flat-topped hill, 1 − (d/r)⁴: dry land reaches out to three quarters of the radius,
    // then the shore drops steeply to the floor.
    const float t = distance / island.radius;
    height = std::max(height, floor + (kSeaFloorDepth + island.peak) * (1.0f - t * t * t * t));
  }
  return height;
}

GameObject* SeaWorld::BuildWater() {
  GameObject* water = SceneObjects::Child("Water", nullptr, kCentre);
  water->SetTag("Water");
  // The box's top face is the sea surface at kMinYPos.
  auto* surface = water->AddComponent<engine::BoxCollider>();
  surface->SetSize(Vector3(kSeaSize, kWaterThickness, kSeaSize));
  surface->SetCenter(Vector3(0.0f, -kWaterThickness * 0.5f, 0.0f));
  // Swimmers glide on it at the speed they are given.
  surface->SetFriction(0.0f);
  // Out to the gameplay camera's far plane, so the sea meets the sky wherever the orca swims.
  AddDrawnSea(water, kWaterDrawnRadius);
  // The ripple pattern drifts slowly so the sea looks alive.
  auto* scroll = water->AddComponent<ScrollUV>();
  scroll->scrollSpeed_X = 0.02f;
  scroll->scrollSpeed_Y = 0.01f;
  return water;
}

engine::MeshRenderer* SeaWorld::AddDrawnSea(GameObject* object, float radius) {
  // Metre cells near the camera carry the waves; the grid follows the camera as it is drawn.
  engine::MeshRenderer* renderer = SceneObjects::AddMesh(
      object, engine::MeshBuilder::GradedGrid(radius, 40, 1.0f, Color::FromBytes(30, 110, 170)),
      "Water", Color(1.0f, 1.0f, 1.0f, 0.7f));
  engine::Material& material = *renderer->material();
  material.shading = engine::MaterialShading::kWater;
  material.mainTextureName = "Water";
  // One repeat of the ripple pattern per 20 m.
  material.mainTextureScale = engine::Vector2(1.0f / 20.0f, 1.0f / 20.0f);
  return renderer;
}

void SeaWorld::AddTerrainTiles(GameObject* terrain, const engine::Mesh& ground) {
  // Drawn in tiles rather than as one mesh, so the tiles behind the camera or past its far
  // plane are culled: the whole field is most of a frame's vertices, and software GL pays for
  // every one.
  auto material = std::make_shared<engine::Material>("Terrain");
  int tileNumber = 0;
  for (engine::Mesh& tile :
       engine::MeshBuilder::GridTiles(ground, kSamples, kSamples, kTerrainTileCells)) {
    tile.name = "Terrain";
    GameObject* child =
        SceneObjects::Child("TerrainTile" + std::to_string(++tileNumber), terrain);
    child->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(tile)),
                                              material);
  }
}

GameObject* SeaWorld::BuildTerrain() {
  GameObject* terrain = SceneObjects::Child("Terrain", nullptr);
  terrain->SetTag("Terrain");
  std::vector<float> heights(static_cast<size_t>(kSamples * kSamples));
  for (int z = 0; z < kSamples; ++z) {
    for (int x = 0; x < kSamples; ++x) {
      heights[static_cast<size_t>(z * kSamples + x)] =
          GroundHeight(static_cast<float>(x) * kCellSize, static_cast<float>(z) * kCellSize);
    }
  }
  AddTerrainTiles(terrain, engine::MeshBuilder::HeightField(kSamples, kSamples, heights,
                                                           kCellSize, Color::white, GroundColour));
  terrain->AddComponent<engine::TerrainCollider>()->SetHeights(kSamples, kSamples,
                                                               std::move(heights), kCellSize);
  return terrain;
}

void SeaWorld::PlantTrees(SeaWorld& world) {
  auto mesh = std::make_shared<engine::Mesh>(TreeMesh());
  auto material = std::make_shared<engine::Material>("Tree");
  int treeNumber = 0;
  for (const Island& island : Islands()) {
    for (int k = 0; k < island.treeCount; ++k) {
      // A sunflower spiral over the inner half of the island: even spacing without randomness.
      const float angle = static_cast<float>(k) * 2.39996f;
      const float radius =
          island.radius * 0.45f * std::sqrt((static_cast<float>(k) + 0.5f) / island.treeCount);
      const float x = island.x + radius * std::cos(angle);
      const float z = island.z + radius * std::sin(angle);
      // Trees stand on dry ground only, clear of the beach.
      if (GroundHeight(x, z) < kMinYPos + 2.0f) continue;
      GameObject* tree = SceneObjects::Child("Tree" + std::to_string(++treeNumber), world.terrain,
                                             Vector3(x, GroundHeight(x, z), z),
                                             Vector3(0.0f, static_cast<float>(k * 47 % 360), 0.0f));
      tree->SetTag("Tree");
      tree->SetLayer(kTreeLayer);
      // Family members steer around trees by a forward ray, so the trunk needs a solid box.
      auto* trunk = tree->AddComponent<engine::BoxCollider>();
      trunk->SetSize(Vector3(1.6f, 8.0f, 1.6f));
      trunk->SetCenter(Vector3(0.0f, 4.0f, 0.0f));
      tree->AddComponent<engine::MeshRenderer>(mesh, material);
      world.trees.push_back(tree);
    }
  }
}

SeaWorld SeaWorld::Build() {
  SeaWorld world;
  world.water = BuildWater();
  world.terrain = BuildTerrain();
  PlantTrees(world);
  world.daySky = std::make_shared<engine::Material>("DaySky", Color::FromBytes(135, 200, 242));
  world.nightSky = std::make_shared<engine::Material>("NightSky", Color::FromBytes(12, 18, 46));
  world.terrain->SetActive(false);
  return world;
}

}  // namespace brine
